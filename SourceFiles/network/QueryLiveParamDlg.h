#pragma once

#include "network/MyWebKit.h"
#include "network/WebServerPageDialog.h"

// "云直播": the web server's page on which the user sets up a live stream.
// The page hands the push parameters back through "liveobj".
class QueryLiveParamDlg : public WebServerPageDialog
{
    Q_OBJECT

public:
    QueryLiveParamDlg();

    MyWebKit& scriptObject() { return *m_liveObject; }

signals:
    void queryFinished(QString s, QueryLiveParamDlg* dlg);

public slots:
    void onOkClicked();

private:
    MyWebKit* m_liveObject;
};
