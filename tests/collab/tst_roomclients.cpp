// Whole clients in one meeting on the stand-in server: the chairman's room
// controls as the other attendee sees them (global sync, room lock, the
// hands-up poll), a poll asked by somebody without the chair, the summary's
// edit lock and confirmation on both sides, and a call from the keypad.

#include <QTest>

#include "ClientMeeting.h"

class TestRoomClients : public QObject
{
    Q_OBJECT

private slots:
    void roomControlsBetweenClients()
    {
        ServerProcess server;
        const QString start = startMeeting(server);
        QVERIFY(!start.isEmpty());

        ClientProcess chair(start + "&nickname=Chair&usertype=1&thirdid=1");
        QVERIFY(joined(chair));
        ClientProcess ann(start + "&nickname=Ann&usertype=0&thirdid=2");
        QVERIFY(joined(ann));
        QVERIFY(chair.waitFor(QStringLiteral("in %1").arg(ann.ownId())));

        // A poll asked without the chair puts no question before anybody.
        ann.send("rawhandsup\n");
        ann.send(QStringLiteral("chat %1 after the poll\n").arg(chair.ownId()).toUtf8().constData());
        QVERIFY(chair.waitFor(QStringLiteral("text %1 2 after the poll").arg(ann.ownId())));
        QVERIFY(chair.askUntil("modal", "modal none"));

        // The chairman's poll: Ann raises her hand, the chairman sees it.
        ann.send("answer 1\n");
        chair.send("handsup 1\n");
        QVERIFY2(ann.waitFor("answered"),
                 qPrintable(ann.lines().join('|')));
        QVERIFY2(chair.askUntil("handsresult", "handsresult Raised: 1   Not raised: 0"),
                 qPrintable(chair.lines().join('|')));
        chair.send("handsup 0\n");

        // Global sync: Ann's room follows the chairman's layout and video.
        chair.send("mod global 1\n");
        QVERIFY2(ann.askUntil("state", "state sync 1 layout 1 locked 0"), qPrintable(ann.lines().join('|')));

        // The lock keeps a third attendee out.
        chair.send("mod lock 1\n");
        QVERIFY(ann.askUntil("state", "state sync 1 layout 1 locked 1"));
        ClientProcess late(start + "&nickname=Late&usertype=0&thirdid=3");
        QVERIFY2(late.waitFor("connect NetConnection.Connect.RoomLocked"), qPrintable(late.lines().join('|')));
        chair.send("mod lock 0\n");

        // The summary: Ann edits, the chairman sees the lock and confirms,
        // Ann leaves edit mode with the confirmed text.
        ann.send("summary edit\n");
        QVERIFY(ann.askUntil("summary state", "summary editing 1 other 0 confirmed 0 text"));
        QVERIFY(chair.askUntil("summary state", "summary editing 0 other 1 confirmed 0 text"));
        chair.send("answer 1\n"); // the tip that someone is still editing
        chair.send("summary confirm\n");
        QVERIFY2(ann.askUntil("summary state", "summary editing 0 other 0 confirmed 1 text"),
                 qPrintable(ann.lines().join('|')));
        QVERIFY(chair.askUntil("summary state", "summary editing 0 other 0 confirmed 1 text"));

        // The keypad through the stand-in engine: an outside line rings at
        // once and ends when hung up.
        chair.send("show keypad 9123\n");
        QVERIFY2(chair.askUntil("keypad", "keypad Calling...|9123"), qPrintable(chair.lines().join('|')));
        chair.send("keypad call\n");
        QVERIFY2(chair.askUntil("keypad", "keypad Call ended|"), qPrintable(chair.lines().join('|')));

        QVERIFY(leaveAll({&ann, &chair}));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRoomClients)
#include "tst_roomclients.moc"
