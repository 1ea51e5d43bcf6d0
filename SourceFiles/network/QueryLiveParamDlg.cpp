/*
 * Loads the web server's live-stream page for the current meeting and reports OK through
 * queryFinished.
 */
#include "QueryLiveParamDlg.h"

#include "LaunchParams.h"
#include "network/WebApiConstants.h"
#include "platform/WebPageView.h"

#include <QUrl>

QueryLiveParamDlg::QueryLiveParamDlg()
    : WebServerPageDialog(QStringLiteral("云直播"), QStringLiteral("liveobj"))
    , m_liveObject(new MyWebKit)
{
    m_liveObject->setDialog(this);
    setScriptObject(m_liveObject);
    // Percent-encoding keeps characters such as & or # in the id from ending the query parameter
    // early.
    const QString meetingId = QString::fromLatin1(QUrl::toPercentEncoding(getMeetingId()));
    webView()->load(QUrl(getWebBaseUrl() + WebApi::kCreateRecordPage + QString::number(getThirdId())
                         + QStringLiteral("&meetingid=") + meetingId));
}

void QueryLiveParamDlg::onOkClicked()
{
    emit queryFinished(QString(), this);
}
