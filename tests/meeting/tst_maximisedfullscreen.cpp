// A chairman's maximised window under a window manager (openbox, started by
// the test on its own X display) goes full screen and leaves it by Esc, by
// double clicks on the board and by the full-screen bar's exit button: each
// time it comes back maximised, at the geometry it had.

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "ClientMeeting.h"
#include "OpenboxProcess.h"

class TestMaximisedFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!m_windowManager.start())
            QSKIP("openbox does not start (scripts/packages.txt)");
    }

    // A double click on the board first gives the board the screen; the
    // next one leaves both full screens.
    void comesBackMaximised_data()
    {
        QTest::addColumn<QStringList>("leave");
        QTest::newRow("escape") << QStringList{QStringLiteral("key escape")};
        QTest::newRow("double click") << QStringList{QStringLiteral("doubleclick"), QStringLiteral("doubleclick")};
        QTest::newRow("exit bar") << QStringList{QStringLiteral("exitbar")};
    }

    void comesBackMaximised()
    {
        QFETCH(QStringList, leave);
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());
        ClientProcess chair(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"));
        QVERIFY(joined(chair));
        const QString maximised = answerTo(chair, QStringLiteral("maximize"), QStringLiteral("maximized"));
        QVERIFY2(maximised.startsWith(QLatin1String("1 ")), qPrintable(maximised));

        for (int round = 0; round < 2; ++round) {
            QCOMPARE(answerTo(chair, QStringLiteral("full on"), QStringLiteral("full")), QStringLiteral("on"));
            for (const QString& command : leave)
                QVERIFY(!answerTo(chair, command, command.section(QLatin1Char(' '), 0, 0)).isEmpty());
            QCOMPARE(answerTo(chair, QStringLiteral("geometry ") + maximised, QStringLiteral("geometry")), maximised);
        }
        QVERIFY(leaveAll({&chair}));
        QCOMPARE(server.stop(), 0);
    }

private:
    OpenboxProcess m_windowManager;
};

QTEST_GUILESS_MAIN(TestMaximisedFullScreen)
#include "tst_maximisedfullscreen.moc"
