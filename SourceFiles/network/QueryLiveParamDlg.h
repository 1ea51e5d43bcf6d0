#pragma once

#include "gui/GeneralDialog.h"
#include "network/MyWebKit.h"

class QWebView;

// "云直播": the web server's page on which the user sets up a live stream.
// The page hands the push parameters back through "liveobj", which it sees
// only while it comes from the web server itself; links in it do not
// navigate and plug-ins stay off.
class QueryLiveParamDlg : public GeneralDialog
{
    Q_OBJECT

public:
    QueryLiveParamDlg();
    ~QueryLiveParamDlg() override;

    QWebView* webView() const { return m_webView; }
    MyWebKit& scriptObject() { return m_liveObject; }

signals:
    void queryFinished(QString s, QueryLiveParamDlg* dlg);

public slots:
    void onOkClicked();
    void slotLoadFinished(bool ok);
    void populateJavaScriptWindowObject();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWebView* m_webView;
    MyWebKit m_liveObject;
};
