/*
 * Builds the page behind a join link: answer reads the meeting id and an optional password from
 * the request path, looks the id up in the catalog and fills a fixed HTML template. startAddress
 * makes the link in it that opens the client. Values are percent-encoded for that address first
 * and HTML-escaped last, when they enter the page. A path that does not fit returns the page
 * without setting found.
 */
#include "JoinPages.h"

#include "HostHeader.h"
#include "MeetingCatalog.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

using HostHeader::safeHost;

namespace {

QString escaped(const QString& text)
{
    // toHtmlEscaped leaves the single quote alone, so it is replaced here.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// This also encodes "&" and "=", so a nickname "a&b" becomes "a%26b" and cannot start a new
// parameter.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The page carries the password in its link only: it is not written out, no
// script runs, nothing is cached and no address is passed on as a referrer.
const char* const kPage = R"PAGE(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<meta name="referrer" content="no-referrer">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; form-action 'self'">
<title>%TITLE%</title>
<style>
body{font-family:sans-serif;color:#333;margin:40px}
h1{font-size:22px;margin-bottom:4px}
p{margin:8px 0}
a.join{display:inline-block;margin:16px 0;padding:10px 22px;background:#2ab2f1;color:#fff;text-decoration:none;border-radius:4px}
input{padding:4px}
</style></head>
<body>
<h1 id="meeting">%TITLE%</h1>
<p>Meeting number %ID%</p>
<a class="join" id="join" href="%ADDRESS%">Join with the installed client</a>
<form method="get" action="">
<label for="nickname">Your name</label>
<input id="nickname" name="nickname" value="%NICKNAME%" maxlength="64">
<button type="submit">Use this name</button>
</form>
<p>The link opens the meeting in the Talvo client installed on this computer.</p>
</body></html>
)PAGE";

} // namespace

namespace JoinPages {

QString startAddress(const QString& host, const QString& meetingId, const QString& password, const QString& nickname)
{
    // A bracketed IPv6 host has colons of its own, so it ends at the closing bracket, which
    // section drops and the code puts back. Otherwise the first colon ends it: "host:8080" gives
    // "host".
    const QString hostName = host.startsWith(QLatin1Char('[')) ? host.section(QLatin1Char(']'), 0, 0) + QLatin1Char(']')
                                                               : host.section(QLatin1Char(':'), 0, 0);
    // Skips the colon. Without a port the start lies past the end, which gives an empty string and
    // so no port parameter.
    const QString port = host.mid(hostName.size() + 1);
    QString address = QStringLiteral("talvo://start?ip=") + encoded(hostName);
    if (!port.isEmpty())
        address += QStringLiteral("&port=") + encoded(port);
    address += QStringLiteral("&meetingid=") + encoded(meetingId);
    if (!password.isEmpty())
        address += QStringLiteral("&pwd=") + encoded(password);
    address += QStringLiteral("&nickname=") + encoded(nickname);
    return address;
}

Page answer(const MeetingCatalog& catalog, const QString& target, const QByteArray& host)
{
    Page page;
    // The path is split before it is decoded, so an encoded slash in a password stays inside its
    // segment.
    const QStringList segments = target.section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'));
    // "", ID and an optional PASSWORD: nothing more, nothing empty.
    if (segments.size() < 2 || segments.size() > 3 || !segments.at(0).isEmpty())
        return page;
    const QString meetingId = QUrl::fromPercentEncoding(segments.at(1).toUtf8());
    const MeetingRecord* record = meetingId.isEmpty() ? nullptr : catalog.find(meetingId);
    if (!record || (segments.size() == 3 && segments.at(2).isEmpty()))
        return page;
    const QString password = segments.size() == 3 ? QUrl::fromPercentEncoding(segments.at(2).toUtf8()) : QString();
    // The cut repeats the form's maxlength, which does not bind an address typed by hand.
    const QString nickname = QUrlQuery(target.section(QLatin1Char('?'), 1))
                                 .queryItemValue(QStringLiteral("nickname"), QUrl::FullyDecoded)
                                 .left(64);
    const QString title = record->info.value(QLatin1String("meetingname")).toString();
    QString body = QString::fromUtf8(kPage);
    body.replace(QLatin1String("%TITLE%"), escaped(title.isEmpty() ? record->id : title));
    body.replace(QLatin1String("%ID%"), escaped(record->id));
    body.replace(QLatin1String("%NICKNAME%"), escaped(nickname));
    // Escaping turns each "&" between the parameters into an entity, which the browser reads back
    // as "&" when it follows the link.
    body.replace(QLatin1String("%ADDRESS%"), escaped(startAddress(safeHost(host), record->id, password, nickname)));
    page.found = true;
    page.body = body.toUtf8();
    return page;
}

} // namespace JoinPages
