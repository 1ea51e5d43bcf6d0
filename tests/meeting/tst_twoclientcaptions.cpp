// Captions between two whole clients on the stand-in meeting server: the
// chairman edits the other's caption, the other's engine draws it sized for
// its camera, the chairman keeps the record, and publishing it again (as
// opening that video does) reaches the other's engine again.

#include <QTest>

#include "ClientMeeting.h"

namespace {

// The title caption as the owner's engine gets it for a 240-line camera.
QString titleCall(const QString& text)
{
    return QStringLiteral("call SetUserBanner(0,0,false,false,false,false,19,2796476,\"微软雅黑\",\"%1\",true,658170,"
                          "12,99)")
        .arg(text);
}

// Asks the client for its engine's caption calls until the call shows.
bool waitForCall(ClientProcess& client, const QString& call)
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        client.send(QStringLiteral("calls SetUserBanner"));
        if (client.waitFor(call, 500))
            return true;
    }
    return false;
}

} // namespace

class TestTwoClientCaptions : public QObject
{
    Q_OBJECT

private slots:
    void chairmanEditsAnotherUsersCaption()
    {
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());

        ClientProcess bob(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
        QVERIFY(joined(bob));
        const int bobId = bob.ownId();
        ClientProcess ann(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
        QVERIFY(joined(ann));
        QVERIFY2(ann.waitFor(QStringLiteral("in %1").arg(bobId)), qPrintable(ann.lines().join('|')));

        bob.send(QStringLiteral("clearcalls"));
        QVERIFY(bob.waitFor(QStringLiteral("cleared")));
        ann.send(QStringLiteral("banner %1 0 Hello Bob").arg(bobId));
        QVERIFY(ann.waitFor(QStringLiteral("banner %1 0").arg(bobId)));
        QVERIFY2(waitForCall(bob, titleCall(QStringLiteral("Hello Bob"))), qPrintable(bob.lines().join('|')));

        // The chairman keeps the record under Bob's web id and the video index.
        ann.send(QStringLiteral("setting banner 2_0"));
        const QString stored = ann.waitForPrefix(QStringLiteral("setting banner 2_0 "));
        QVERIFY2(stored.contains(QLatin1String("\"text\":\"Hello Bob\"")), qPrintable(stored));
        QVERIFY(stored.contains(QLatin1String("\"index\":0")));
        // Bob keeps no copy of what was set for him.
        bob.send(QStringLiteral("setting banner 2_0"));
        QVERIFY(bob.waitFor(QStringLiteral("setting banner 2_0")));

        // Opening that video again on the chairman's client publishes it again.
        bob.send(QStringLiteral("clearcalls"));
        QVERIFY(bob.waitFor(QStringLiteral("cleared")));
        bob.send(QStringLiteral("calls SetUserBanner"));
        QVERIFY(bob.waitFor(QStringLiteral("calls 0")));
        ann.send(QStringLiteral("republish %1 0").arg(bobId));
        QVERIFY(ann.waitFor(QStringLiteral("republished %1 0").arg(bobId)));
        QVERIFY2(waitForCall(bob, titleCall(QStringLiteral("Hello Bob"))), qPrintable(bob.lines().join('|')));

        QVERIFY(leaveAll({&ann, &bob}));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTwoClientCaptions)
#include "tst_twoclientcaptions.moc"
