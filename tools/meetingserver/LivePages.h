#pragma once

#include <QByteArray>
#include <QString>

// The web server's live-stream pages as the client uses them: the page on
// which the user sets up a push stream (it talks to the client through the
// script object "liveobj"), and the address the client reports the start of
// the stream to.
namespace LivePages {

extern const char* kCreateRecordPath; // "/Video/createRecord"
extern const char* kStartReportPath;  // "/Video/startReport"

struct Page
{
    bool found = false;
    QByteArray contentType;
    QByteArray body;
};

// Answers a GET of the set-up page; not found for any other path. `target`
// is the request target with its query, `host` the Host header.
Page answer(const QString& target, const QByteArray& host);

} // namespace LivePages
