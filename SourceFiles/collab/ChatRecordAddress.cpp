#include "ChatRecordAddress.h"

#include "LaunchParams.h"
#include "network/WebApiConstants.h"

namespace {

// 1 to 65535 written in decimal digits only; 0 otherwise.
int portNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 5)
        return 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    const int port = text.toInt();
    return port <= 65535 ? port : 0;
}

} // namespace

QUrl ChatRecordAddress::build(const QString& host, const QString& port, const QString& meetingId)
{
    if (host.isEmpty() || meetingId.isEmpty())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host, QUrl::StrictMode);
    if (!port.isEmpty()) {
        const int number = portNumber(port);
        if (number == 0)
            return QUrl();
        url.setPort(number);
    }
    QString path = WebApi::kViewChatPage;
    // The type first: the encoded id may hold "%2" itself.
    path.replace(QLatin1String("%2"), QLatin1String("0"));
    path.replace(QLatin1String("%1"), QString::fromLatin1(QUrl::toPercentEncoding(meetingId)));
    url.setPath(path, QUrl::StrictMode);
    // A host that QUrl rewrote (a short IPv4 form, for one) is not the
    // launch host as written; only letter case and IPv6 brackets may differ.
    QString expectedHost = host;
    if (expectedHost.startsWith(QLatin1Char('[')) && expectedHost.endsWith(QLatin1Char(']')))
        expectedHost = expectedHost.mid(1, expectedHost.size() - 2);
    if (!url.isValid() || url.scheme() != QLatin1String("http")
        || url.host().compare(expectedHost, Qt::CaseInsensitive) != 0 || !url.userInfo().isEmpty()
        || url.hasQuery() || url.hasFragment())
        return QUrl();
    return url;
}

QUrl ChatRecordAddress::forMeeting()
{
    return build(getServerHost(), launchParams().port, getMeetingId());
}
