#pragma once

#include <QString>
#include <QUrl>

// The address of a meeting's chat record page on the meeting platform's web
// server. It is put together part by part, the meeting id percent-encoded as
// one path segment, so nothing in the launch data can change where it
// leads; an address that does not come out as a valid http address on the
// launch host is refused.
class ChatRecordAddress
{
public:
    // Empty when refused. An empty port text leaves the port out.
    static QUrl build(const QString& host, const QString& port, const QString& meetingId);
    // The same for the running meeting's launch data.
    static QUrl forMeeting();
};
