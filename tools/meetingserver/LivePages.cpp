/*
 * Builds the HTML page on which a user starts a live push stream. answer compares the path part of
 * the request target with the one path it serves, then fills the placeholders of a fixed template
 * from the query's two ids and the Host header. The ids go through digits and the host through
 * safeHost first, because they land inside script and attribute text.
 */
#include "LivePages.h"

#include "HostHeader.h"

#include <QRegularExpression>
#include <QUrlQuery>

const char* LivePages::kCreateRecordPath = "/Video/createRecord";
const char* LivePages::kStartReportPath = "/Video/startReport";

using HostHeader::safeHost;

namespace {

// An id of one to 18 digits fits a signed 64-bit integer and can stand unquoted in the page's
// script. Text such as "12a", or an id missing from the query, becomes "0", so the script still
// parses.
QString digits(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,18}$"));
    return form.match(text).hasMatch() ? text : QStringLiteral("0");
}

const char* const kPage = R"PAGE(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Live stream</title>
<style>
body{font-family:sans-serif;color:#333;margin:24px}
h1{font-size:20px}
label{display:block;margin:12px 0 4px}
input{width:480px;padding:4px}
button{margin:16px 8px 0 0;padding:6px 14px}
</style></head>
<body>
<h1>Live stream of meeting %MEETING%</h1>
<p>Set up where the meeting's screen and sound are pushed to.</p>
<label for="address">Push address</label>
<input id="address" value="rtmp://%HOSTNAME%:1935/live/%MEETING%">
<label for="title">Title</label>
<input id="title" value="Meeting %MEETING%">
<div>
<button id="start" onclick="start()">Start publishing</button>
<button id="notice" onclick="notice()">About</button>
<button id="close" onclick="liveobj.closeWindow()">Close</button>
</div>
<script>
function start() {
  var param = JSON.stringify({userid: %USER%, meetingid: %MEETING%,
                              title: document.getElementById('title').value});
  liveobj.startPublish('http://%HOST%%REPORT%', document.getElementById('address').value, param);
}
function notice() {
  liveobj.messageBox('Live stream', 'The stream starts as soon as the encoder sends its first frame.');
}
</script>
</body></html>
)PAGE";

} // namespace

namespace LivePages {

Page answer(const QString& target, const QByteArray& host)
{
    Page page;
    if (target.section(QLatin1Char('?'), 0, 0) != QLatin1String(kCreateRecordPath))
        return page;
    const QUrlQuery query(target.section(QLatin1Char('?'), 1));
    const QString hostAndPort = safeHost(host);
    // The template adds its own port to the push address, so the port is cut off here: "name:8080"
    // gives "name". A bracketed IPv6 literal has colons of its own and is kept up to its closing
    // bracket instead.
    const QString hostName = hostAndPort.startsWith(QLatin1Char('[')) ? hostAndPort.section(QLatin1Char(']'), 0, 0) + QLatin1Char(']')
                                                                       : hostAndPort.section(QLatin1Char(':'), 0, 0);
    QString body = QString::fromUtf8(kPage);
    body.replace(QLatin1String("%MEETING%"), digits(query.queryItemValue(QStringLiteral("meetingid"))));
    body.replace(QLatin1String("%USER%"), digits(query.queryItemValue(QStringLiteral("userid"))));
    body.replace(QLatin1String("%HOSTNAME%"), hostName);
    body.replace(QLatin1String("%HOST%"), hostAndPort);
    // The template joins host and path without a separator; the path's leading slash ends the
    // host.
    body.replace(QLatin1String("%REPORT%"), QLatin1String(kStartReportPath));
    page.found = true;
    page.contentType = "text/html; charset=utf-8";
    page.body = body.toUtf8();
    return page;
}

} // namespace LivePages
