#pragma once

#include <QObject>
#include <QString>

class QueryLiveParamDlg;

// The script object "liveobj" that the live-stream page of the web server
// sees: it can show a message box, hand back the push parameters and close
// its window.
class MyWebKit : public QObject
{
    Q_OBJECT

public:
    MyWebKit();

    void setDialog(QueryLiveParamDlg* dialog) { m_dialog = dialog; }
    QString url() const { return m_url; }
    QString rtmpUrl() const { return m_rtmpUrl; }
    QString paramJson() const { return m_paramJson; }

protected:
    // The page sees every public slot, QObject's deleteLater too: the
    // object belongs to its dialog and is never deleted on the page's word.
    bool event(QEvent* event) override;

public slots:
    // A one-button box with the title and text, shown as plain text; the
    // page waits until it is closed.
    void messageBox(QString strTitle, QString strMessage);
    void startPublish(QString url, QString rtmpurl, QString paramJson);
    void closeWindow();

private:
    QueryLiveParamDlg* m_dialog = nullptr;
    QString m_url;
    QString m_rtmpUrl;
    QString m_paramJson;
};
