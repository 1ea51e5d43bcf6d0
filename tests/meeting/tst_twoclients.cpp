// Two whole clients, each in a process of its own, in one meeting on the
// stand-in meeting server: each sees the other come and go, a change of
// chairman made by one shows on the other, the server's web API answers
// the window's storage request, and the data area follows the chairman.

#include <QTest>

#include "ClientMeeting.h"

namespace {

// Ann joins the meeting at base with its chairman password "boss" and is in
// the chair, then Bob joins as an attendee and Ann sees him come in.
bool chairWithPasswordThenAttendee(const QString& base, ClientProcess& ann, ClientProcess& bob)
{
    ann.start(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1&pwd=boss"));
    if (!joined(ann))
        return false;
    if (!ann.waitFor(QStringLiteral("chairman 0 %1").arg(ann.ownId())))
        return reportFailure(ann);
    bob.start(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
    if (!joined(bob))
        return false;
    return ann.waitFor(QStringLiteral("in %1").arg(bob.ownId())) || reportFailure(ann);
}

} // namespace

class TestTwoClients : public QObject
{
    Q_OBJECT

private slots:
    void joinLeaveAndChairman()
    {
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());

        ClientProcess bob(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
        QVERIFY(joined(bob));
        const int bobId = bob.ownId();
        QVERIFY(bobId != 0);
        // The web API of the meeting server answered the storage request
        // that the window sends after joining.
        QVERIFY2(bob.waitFor(QStringLiteral("storage 1073741824 1073741824")), qPrintable(bob.lines().join('|')));

        // Ann joins as chairman: Bob sees her come in and take the chair.
        ClientProcess ann(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
        QVERIFY(joined(ann));
        const int annId = ann.ownId();
        QVERIFY(annId != 0 && annId != bobId);
        QVERIFY2(ann.waitFor(QStringLiteral("in %1").arg(bobId)), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("in %1").arg(annId)), qPrintable(bob.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("chairman 0 %1").arg(annId)), qPrintable(bob.lines().join('|')));

        // Ann leaves: her disconnection ends her program, Bob sees her go.
        ann.send("leave\n");
        QVERIFY2(ann.waitFor(QStringLiteral("end 0")), qPrintable(ann.lines().join('|')));
        QVERIFY(ann.process().waitForFinished(10000));
        QCOMPARE(ann.process().exitCode(), 0);
        QVERIFY2(bob.waitFor(QStringLiteral("out %1").arg(annId)), qPrintable(bob.lines().join('|')));

        QVERIFY(leaveAll({&bob}));
        QCOMPARE(server.stop(), 0);
    }

    // The chairman's view under synchronised video, a web page it shares
    // and the board's page it turns are followed on the other client.
    void dataAreaFollowsTheChairman()
    {
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());
        ClientProcess ann, bob;
        QVERIFY(chairmanThenAttendee(base, ann, bob));

        const QString page = QStringLiteral("http://%1:%2/demo/index.html").arg(server.host()).arg(server.port());
        ann.send(QStringLiteral("web %1\n").arg(page).toUtf8().constData());
        QVERIFY2(ann.waitFor(QStringLiteral("url ") + page), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("url ") + page), qPrintable(bob.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("view 2")), qPrintable(bob.lines().join('|')));

        ann.send("sync 1\n");
        ann.send("view 0\n");
        QVERIFY2(bob.waitFor(QStringLiteral("view 0")), qPrintable(bob.lines().join('|')));

        ann.send("page 0 2\n");
        QVERIFY2(bob.waitFor(QStringLiteral("page 0 2")), qPrintable(bob.lines().join('|')));

        QVERIFY(leaveAll({&ann, &bob}));
        QCOMPARE(server.stop(), 0);
    }

    // In a meeting with a chairman password, an attendee's client that
    // publishes itself as chairman changes nothing anywhere; the chairman's
    // hand-over still reaches both.
    void forgedChairIsRefusedHandOverIsNot()
    {
        ServerProcess server;
        const QString base = startMeeting(server, QStringLiteral("1001::boss"));
        QVERIFY(!base.isEmpty());

        ClientProcess ann, bob;
        QVERIFY(chairWithPasswordThenAttendee(base, ann, bob));
        const int annId = ann.ownId();
        const int bobId = bob.ownId();

        const QString bobTakesIt = QStringLiteral("chairman %1 %2").arg(annId).arg(bobId);
        bob.send(qPrintable(QStringLiteral("chair %1\n").arg(bobId)));
        QVERIFY(server.waitForLog(
            QStringLiteral("refused publish \"ChairmanChange\" from user %1: claims the chair without the right").arg(bobId)));
        QVERIFY(!ann.waitFor(bobTakesIt, 300));
        QVERIFY(!bob.waitFor(bobTakesIt, 0));

        ann.send(qPrintable(QStringLiteral("chair %1\n").arg(bobId)));
        QVERIFY2(ann.waitFor(bobTakesIt), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.waitFor(bobTakesIt), qPrintable(bob.lines().join('|')));

        QVERIFY(leaveAll({&ann, &bob}));
        QCOMPARE(server.stop(), 0);
    }

    // An attendee applies for the chair with the meeting's chairman
    // password: the server approves the claim, both clients see the change,
    // the new chairman's moderator panel opens and the old one's closes.
    void chairmanApplication()
    {
        ServerProcess server;
        const QString base = startMeeting(server, QStringLiteral("1001::boss"));
        QVERIFY(!base.isEmpty());
        ClientProcess ann, bob;
        QVERIFY(chairWithPasswordThenAttendee(base, ann, bob));
        const int annId = ann.ownId();
        const int bobId = bob.ownId();

        ann.send("moderatorbutton\n");
        QVERIFY2(ann.askUntil(QStringLiteral("moderatorpanel"), QStringLiteral("moderatorpanel 1")),
                 qPrintable(ann.lines().join('|')));

        // A wrong password changes nothing.
        const QString bobTakesIt = QStringLiteral("chairman %1 %2").arg(annId).arg(bobId);
        bob.send("applychair bos\n");
        QVERIFY(!bob.waitFor(bobTakesIt, 1000));

        bob.send("applychair boss\n");
        QVERIFY2(bob.waitFor(bobTakesIt), qPrintable(bob.lines().join('|')));
        QVERIFY2(ann.waitFor(bobTakesIt), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.askUntil(QStringLiteral("moderatorpanel"), QStringLiteral("moderatorpanel 1")),
                 qPrintable(bob.lines().join('|')));
        QVERIFY2(ann.askUntil(QStringLiteral("moderatorpanel"), QStringLiteral("moderatorpanel 0")),
                 qPrintable(ann.lines().join('|')));

        QVERIFY(leaveAll({&ann, &bob}));
        QCOMPARE(server.stop(), 0);
    }

    // A line drawn on one board appears on the other, a late joiner gets the
    // stored shapes, and an undone line hides everywhere.
    void whiteboardShapes()
    {
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());
        ClientProcess ann(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
        QVERIFY(joined(ann));
        ClientProcess bob(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
        QVERIFY(joined(bob));
        QVERIFY2(ann.waitFor(QStringLiteral("in %1").arg(bob.ownId())), qPrintable(ann.lines().join('|')));

        ann.send("draw line 10 10 60 60\n");
        const QString key = ann.waitForPrefix(QStringLiteral("drawn "));
        QVERIFY2(key.startsWith(QLatin1String("Ann:")), qPrintable(ann.lines().join('|')));
        QVERIFY2(ann.waitFor(QStringLiteral("shape %1 shown").arg(key)), qPrintable(ann.lines().join('|')));
        QVERIFY2(bob.waitFor(QStringLiteral("shape %1 shown").arg(key)), qPrintable(bob.lines().join('|')));

        ClientProcess cid(base + QStringLiteral("&nickname=Cid&usertype=0&thirdid=3"));
        QVERIFY(joined(cid));
        QVERIFY2(cid.waitFor(QStringLiteral("shape %1 shown").arg(key)), qPrintable(cid.lines().join('|')));

        ann.send("undo\n");
        for (ClientProcess* client : {&ann, &bob, &cid})
            QVERIFY2(client->waitFor(QStringLiteral("shape %1 hidden").arg(key)), qPrintable(client->lines().join('|')));

        QVERIFY(leaveAll({&ann, &bob, &cid}));
        QCOMPARE(server.stop(), 0);
    }

    // The chairman's layout buttons set the layout of the other's video area
    // while the room imposes a layout; a camera move on the other's tile
    // reaches the other's engine only while that client allows it.
    void videoLayoutAndCameraControl()
    {
        ServerProcess server;
        const QString base = startMeeting(server, QStringLiteral("1002"));
        QVERIFY(!base.isEmpty());
        ClientProcess bob(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
        QVERIFY(joined(bob));
        const int bobId = bob.ownId();
        ClientProcess ann(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
        QVERIFY(joined(ann));
        QVERIFY2(bob.waitFor(QStringLiteral("chairman 0 %1").arg(ann.ownId())), qPrintable(bob.lines().join('|')));

        ann.send("roomlayout 2\nlayout 3\n");
        QVERIFY2(bob.waitFor(QStringLiteral("videolayout 1")), qPrintable(bob.lines().join('|')));
        ann.send("layout 6\n");
        QVERIFY2(bob.waitFor(QStringLiteral("videolayout 4")), qPrintable(bob.lines().join('|')));
        QVERIFY2(ann.waitFor(QStringLiteral("videolayout 4")), qPrintable(ann.lines().join('|')));
        // Each change was published once: the chairman's own message coming
        // back does not make it publish again, and Bob never publishes.
        QTest::qWait(300);
        QCOMPARE(ann.engineCalls(QStringLiteral("PubMsg(\"SyncVideoLayout\"")).size(), 2);
        QCOMPARE(bob.engineCalls(QStringLiteral("PubMsg(\"SyncVideoLayout\"")).size(), 0);

        ann.send(QStringLiteral("watch %1 0\n").arg(bobId));
        QVERIFY2(ann.waitFor(QStringLiteral("tile %1 0").arg(bobId)), qPrintable(ann.lines().join('|')));
        // The layout change after the move reaches Bob after it, so by then
        // Bob has refused the move.
        ann.send(QStringLiteral("camera %1 0 5\nlayout 2\n").arg(bobId));
        QVERIFY2(bob.waitFor(QStringLiteral("videolayout 0")), qPrintable(bob.lines().join('|')));
        QCOMPARE(bob.engineCalls(QStringLiteral("MoveCamera")), QStringList());

        // Bob's permission travels through the server; probe one move at a
        // time until it is in force, then moves are obeyed in order.
        bob.send("allowcamera 1\n");
        bool allowed = false;
        for (int attempt = 0; attempt < 40 && !allowed; ++attempt) {
            ann.send(QStringLiteral("camera %1 0 1\n").arg(bobId));
            allowed = QTest::qWaitFor([&] { return !bob.engineCalls(QStringLiteral("MoveCamera")).isEmpty(); }, 500);
        }
        QVERIFY(allowed);
        bob.send("clearcalls\n");
        QVERIFY(bob.waitFor(QStringLiteral("cleared")));
        const QStringList moved{QStringLiteral("call MoveCamera(0,5)"), QStringLiteral("call MoveCamera(0,7)")};
        ann.send(QStringLiteral("camera %1 0 5\ncamera %1 0 7\n").arg(bobId));
        // A late probe may still come in; only the real moves are compared.
        const auto moves = [&] {
            QStringList calls = bob.engineCalls(QStringLiteral("MoveCamera"));
            calls.removeAll(QStringLiteral("call MoveCamera(0,1)"));
            return calls;
        };
        QVERIFY2(QTest::qWaitFor([&] { return moves().size() >= 2; }, 10000), qPrintable(moves().join('|')));
        QTest::qWait(200);
        QCOMPARE(moves(), moved);

        QVERIFY(leaveAll({&ann, &bob}));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTwoClients)
#include "tst_twoclients.moc"
