// A chairman's client on a real X display shares its desktop and stops
// again: its video tiles go on reaching the screen in the floating video
// window and back in the main window, the share bar's chat entry shows the
// chat, and Qt reports no X error on the way.

#include <QTest>

#include "ClientMeeting.h"

class TestDeskShare : public QObject
{
    Q_OBJECT

private slots:
    void tilesLiveThroughAShare()
    {
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());
        ClientProcess ann;
        QVERIFY(chairmanWithOwnTile(base, ann));
        QCOMPARE(answerTo(ann, QStringLiteral("painting"), QStringLiteral("painting")), QStringLiteral("1 1"));

        // The main window hides and the tiles move into the video window.
        QCOMPARE(answerTo(ann, QStringLiteral("share start"), QStringLiteral("share")), QStringLiteral("started"));
        QCOMPARE(answerTo(ann, QStringLiteral("painting"), QStringLiteral("painting")), QStringLiteral("1 1"));
        QCOMPARE(answerTo(ann, QStringLiteral("share chat"), QStringLiteral("chat")), QStringLiteral("shown 1"));

        QCOMPARE(answerTo(ann, QStringLiteral("share stop"), QStringLiteral("share")), QStringLiteral("stopped"));
        QCOMPARE(answerTo(ann, QStringLiteral("painting"), QStringLiteral("painting")), QStringLiteral("1 1"));
        QCOMPARE(answerTo(ann, QStringLiteral("xerrors"), QStringLiteral("xerrors")), QStringLiteral("0"));

        QVERIFY(leaveAll({&ann}));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDeskShare)
#include "tst_deskshare.moc"
