#pragma once

#include <QByteArray>
#include <QString>

class MeetingCatalog;

// The pages that a meeting's join address leads to: "/ID" and
// "/ID/PASSWORD" of the web server, as invitations carry them. The page
// names the meeting and links to the installed client's start address
// ("talvo://start?..."), which the desktop hands to the client.
namespace JoinPages {

struct Page
{
    bool found = false;
    QByteArray body; // HTML
};

// Answers a GET of a join address of a meeting in the catalog; not found for
// any other path. `target` is the request target with its query (an optional
// "nickname" names the user in the start address), `host` the Host header.
Page answer(const MeetingCatalog& catalog, const QString& target, const QByteArray& host);

// The client's start address for the meeting on the web server at host
// ("name" or "name:port"), every value percent-encoded.
QString startAddress(const QString& host, const QString& meetingId, const QString& password, const QString& nickname);

} // namespace JoinPages
