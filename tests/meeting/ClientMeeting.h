#pragma once

#include <QDebug>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <functional>
#include <initializer_list>

#include "ClientProcess.h"
#include "ServerProcess.h"

// Starts the stand-in server with one meeting ("ID" or "ID::CHAIRPASSWORD")
// and gives the start address of that meeting, to which each client adds
// its own part; empty, with the server's words logged, when it fails.
inline QString startMeeting(ServerProcess& server, const QString& meeting = QStringLiteral("1001"),
                            const QStringList& moreOptions = QStringList())
{
    if (!server.start(QStringList{QStringLiteral("--meeting"), meeting} + moreOptions)) {
        qWarning().noquote() << server.error();
        return QString();
    }
    return QStringLiteral("talvo://start?ip=%1&port=%2&meetingid=%3")
        .arg(server.host())
        .arg(server.port())
        .arg(meeting.section(QLatin1Char(':'), 0, 0));
}

// Logs the client's report and gives false, for a wait that failed.
inline bool reportFailure(ClientProcess& client)
{
    qWarning().noquote() << client.lines().join(QLatin1Char('|'));
    return false;
}

// Sends a command and gives the rest of the first report line that then
// starts with answerPrefix and a blank; empty when none comes.
inline QString answerTo(ClientProcess& client, const QString& command, const QString& answerPrefix)
{
    client.forget();
    client.send(command);
    return client.waitForPrefix(answerPrefix + QLatin1Char(' '));
}

// Waits until the client is in the meeting; logs what it reported when it
// never gets there.
inline bool joined(ClientProcess& client)
{
    return client.waitFor(QStringLiteral("present")) || reportFailure(client);
}

// Ann joins the meeting at base as chairman, then Bob as an attendee, and
// Bob sees her in the chair.
inline bool chairmanThenAttendee(const QString& base, ClientProcess& ann, ClientProcess& bob)
{
    ann.start(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
    if (!joined(ann))
        return false;
    bob.start(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
    if (!joined(bob))
        return false;
    return bob.waitFor(QStringLiteral("chairman 0 %1").arg(ann.ownId())) || reportFailure(bob);
}

// Ann joins the meeting at base as chairman and opens her own camera's tile.
inline bool chairmanWithOwnTile(const QString& base, ClientProcess& ann)
{
    ann.start(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
    if (!joined(ann))
        return false;
    ann.send(QStringLiteral("watch %1 0").arg(ann.ownId()));
    return ann.waitFor(QStringLiteral("tile %1 0").arg(ann.ownId())) || reportFailure(ann);
}

// Each client in turn leaves the meeting and ends its program cleanly.
inline bool leaveAll(std::initializer_list<ClientProcess*> clients)
{
    for (ClientProcess* client : clients) {
        client->send("leave\n");
        if (!client->waitFor(QStringLiteral("end 0")))
            return reportFailure(*client);
    }
    return true;
}

// Asks the client again until its answer (the rest of the line after
// answerPrefix) passes the check, for what a window manager or the X server
// settles a moment later; gives the last answer either way.
inline QString askUntilTrue(ClientProcess& client, const QString& command, const QString& answerPrefix,
                            const std::function<bool(const QString&)>& check,
                            int timeoutMs = ClientProcess::kPatienceMs)
{
    QElapsedTimer clock;
    clock.start();
    QString answer;
    do {
        answer = answerTo(client, command, answerPrefix);
        if (check(answer))
            break;
        QThread::msleep(100);
    } while (clock.elapsed() < timeoutMs && client.process().state() == QProcess::Running);
    return answer;
}
