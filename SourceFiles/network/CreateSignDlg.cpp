/*
 * Loads the web server's page for creating a sign-in, with the script object set before the load
 * starts.
 */
#include "CreateSignDlg.h"

#include "LaunchParams.h"
#include "network/WebApiConstants.h"
#include "platform/WebPageView.h"

#include <QUrl>

CreateSignDlg::CreateSignDlg()
    : WebServerPageDialog(QString::fromUtf8("\xE5\x88\x9B\xE5\xBB\xBA\xE7\xAD\xBE\xE5\x88\xB0\xE6\xB4\xBB\xE5\x8A\xA8"),
                          QStringLiteral("signobj"))
    , m_signObject(new SignWebKit)
{
    m_signObject->setDialog(this);
    setScriptObject(m_signObject);
    // Encoding keeps reserved characters in the id from changing the URL.
    const QString meetingId = QString::fromLatin1(QUrl::toPercentEncoding(getMeetingId()));
    webView()->load(QUrl(getWebBaseUrl() + WebApi::kCreateSignInfoPage + meetingId));
}
