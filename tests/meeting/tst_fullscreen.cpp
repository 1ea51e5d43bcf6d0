// A chairman's client on a real X display in full screen: Esc pressed in
// the window leaves it, a double click on its board gives the board the
// screen and the next one leaves the window with its page, title bar and
// live video tiles, and the data area's own full screen leaves the window
// as it was; a tile's own full screen keeps the tile's picture live.

#include <QTest>

#include "ClientMeeting.h"

namespace {

QString state(ClientProcess& client)
{
    return answerTo(client, QStringLiteral("fullstate"), QStringLiteral("fullstate"));
}

} // namespace

class TestFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_server.reset(new ServerProcess);
        const QString base = startMeeting(*m_server);
        QVERIFY(!base.isEmpty());
        m_chair.reset(new ClientProcess(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1")));
        QVERIFY(joined(*m_chair));
        m_chair->send(QStringLiteral("watch %1 0").arg(m_chair->ownId()));
        QVERIFY(m_chair->waitFor(QStringLiteral("tile %1 0").arg(m_chair->ownId())));
        // Window, area, page, bar, title.
        QCOMPARE(state(*m_chair), QStringLiteral("0 0 1 0 1"));
    }

    void cleanup()
    {
        if (m_chair)
            QVERIFY(leaveAll({m_chair.get()}));
        m_chair.reset();
        m_server.reset();
    }

    void escapeLeavesTheWindowsFullScreen()
    {
        QCOMPARE(answerTo(*m_chair, QStringLiteral("full on"), QStringLiteral("full")), QStringLiteral("on"));
        QCOMPARE(state(*m_chair), QStringLiteral("1 0 1 1 0"));
        QCOMPARE(answerTo(*m_chair, QStringLiteral("key escape"), QStringLiteral("key")), QStringLiteral("escape"));
        QCOMPARE(state(*m_chair), QStringLiteral("0 0 1 0 1"));
    }

    // A double click on the board in the window's full screen gives the
    // board the whole screen; the next one leaves a whole window.
    void doubleClickInFullScreenGivesTheBoardTheScreen()
    {
        QCOMPARE(answerTo(*m_chair, QStringLiteral("full on"), QStringLiteral("full")), QStringLiteral("on"));
        QCOMPARE(answerTo(*m_chair, QStringLiteral("doubleclick"), QStringLiteral("doubleclick")), QStringLiteral("done"));
        QVERIFY(m_chair->askUntil(QStringLiteral("fullstate"), QStringLiteral("fullstate 1 1 1 1 0")));
        QCOMPARE(answerTo(*m_chair, QStringLiteral("doubleclick"), QStringLiteral("doubleclick")), QStringLiteral("done"));
        QCOMPARE(state(*m_chair), QStringLiteral("0 0 1 0 1"));
        QCOMPARE(answerTo(*m_chair, QStringLiteral("painting"), QStringLiteral("painting")), QStringLiteral("1 1"));
    }

    // From the plain window a double click gives the data area the screen,
    // with the bar; Esc brings it back into a window whose tiles paint.
    void areaFullScreenReturnsIntoTheWindow()
    {
        QCOMPARE(answerTo(*m_chair, QStringLiteral("doubleclick"), QStringLiteral("doubleclick")), QStringLiteral("done"));
        QCOMPARE(state(*m_chair).mid(2), QStringLiteral("1 1 1 0"));
        QCOMPARE(answerTo(*m_chair, QStringLiteral("key escape"), QStringLiteral("key")), QStringLiteral("escape"));
        QCOMPARE(state(*m_chair), QStringLiteral("0 0 1 0 1"));
        QCOMPARE(answerTo(*m_chair, QStringLiteral("painting"), QStringLiteral("painting")), QStringLiteral("1 1"));
        QCOMPARE(answerTo(*m_chair, QStringLiteral("xerrors"), QStringLiteral("xerrors")), QStringLiteral("0"));
    }

    // A tile's own full screen, entered by a double click and left by Esc or
    // a double click, twice: the tile goes on showing the engine's picture
    // and X reports no error about its windows.
    void tileFullScreenKeepsItsPictureLive_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("escape") << QStringLiteral("key escape");
        QTest::newRow("double click") << QStringLiteral("doubleclick");
    }

    void tileFullScreenKeepsItsPictureLive()
    {
        QFETCH(QString, leave);
        const QString answer = leave.section(QLatin1Char(' '), 0, 0);
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(answerTo(*m_chair, QStringLiteral("tile doubleclick"), QStringLiteral("tile")),
                     QStringLiteral("full"));
            QCOMPARE(answerTo(*m_chair, QStringLiteral("painting"), QStringLiteral("painting")), QStringLiteral("1 1"));
            QVERIFY(!answerTo(*m_chair, leave, answer).isEmpty());
            QCOMPARE(state(*m_chair), QStringLiteral("0 0 1 0 1"));
        }
        QCOMPARE(answerTo(*m_chair, QStringLiteral("painting"), QStringLiteral("painting")), QStringLiteral("1 1"));
        QCOMPARE(answerTo(*m_chair, QStringLiteral("xerrors"), QStringLiteral("xerrors")), QStringLiteral("0"));
    }

private:
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<ClientProcess> m_chair;
};

QTEST_GUILESS_MAIN(TestFullScreen)
#include "tst_fullscreen.moc"
