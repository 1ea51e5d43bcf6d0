// The video area or the data area sent to the second screen, or the meeting
// window moved there, whose output is then switched off while the client
// runs (`xrandr --output ... --off`), with and without a window manager: the
// area comes back into the meeting window, and the window onto the screen
// that is left, where the X server shows them. Xvfb's screens
// cannot go away; Xorg's dummy driver has RandR outputs that can, so the
// test runs its own Xorg (and skips where that cannot start).

#include <QTest>

#include <algorithm>

#include "ClientMeeting.h"
#include "OwnXServer.h"
#include "XServerQueries.h"

namespace {

const QSize kFirst(1600, 900);
const QSize kSecond(1024, 768);

// The main window's X id, from the client's report of its title bar.
xcb_window_t mainWindow(ClientProcess& client)
{
    return xcb_window_t(
        answerTo(client, QStringLiteral("titlebar"), QStringLiteral("titlebar")).section(QLatin1Char(' '), 0, 0).toUInt());
}

// A window the X server shows on the second screen.
bool shownOnSecond()
{
    const QVector<xcb_window_t> tops = XServerQueries::stackingOrder();
    return std::any_of(tops.begin(), tops.end(), [](xcb_window_t top) {
        return XServerQueries::isViewable(top) && XServerQueries::windowArea(top).left() >= kFirst.width();
    });
}

} // namespace

class TestScreenSwitchedOff : public QObject
{
    Q_OBJECT

private slots:
    // What stands on the second output: an area sent there, or the whole
    // window moved there as a user drags it.
    void comesBackOntoTheScreenLeft_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("full");
        QTest::addColumn<bool>("windowManager");
        for (bool manager : {false, true}) {
            const char* who = manager ? "openbox" : "no window manager";
            QTest::addRow("video area, %s", who) << QStringLiteral("video") << QString() << manager;
            QTest::addRow("data area, %s", who) << QStringLiteral("data") << QString() << manager;
            QTest::addRow("main window, %s", who) << QStringLiteral("window") << QString() << manager;
            QTest::addRow("video area, a tile full screen there, %s", who)
                << QStringLiteral("video") << QStringLiteral("tile") << manager;
            QTest::addRow("main window, a tile full screen there, %s", who)
                << QStringLiteral("window") << QStringLiteral("tile") << manager;
            QTest::addRow("main window, the data area full screen there, %s", who)
                << QStringLiteral("window") << QStringLiteral("data") << manager;
            QTest::addRow("main window, the videos full screen there, %s", who)
                << QStringLiteral("window") << QStringLiteral("videos") << manager;
        }
    }

    void comesBackOntoTheScreenLeft()
    {
        QFETCH(QString, what);
        QFETCH(QString, full);
        QFETCH(bool, windowManager);
        OwnXServer x;
        if (!x.startDummyOutputs({kFirst, kSecond}))
            QSKIP(qPrintable(QStringLiteral("no X server whose outputs can be switched off: ") + x.error()));
        if (windowManager)
            QVERIFY2(x.startWindowManager(), qPrintable(x.error()));
        QCOMPARE(XServerQueries::rootArea().size(), QSize(kFirst.width() + kSecond.width(), kFirst.height()));
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());
        ClientProcess ann;
        QVERIFY(chairmanWithOwnTile(base, ann));

        const bool area = what != QLatin1String("window");
        const xcb_window_t window = mainWindow(ann);
        xcb_window_t moved = window;
        if (area)
            moved = xcb_window_t(answerTo(ann, QStringLiteral("toscreen ") + what, QStringLiteral("toscreen ") + what)
                                     .toUInt());
        else
            QCOMPARE(answerTo(ann, QStringLiteral("moveto %1 20").arg(kFirst.width() + 50), QStringLiteral("moveto")),
                     QStringLiteral("done"));
        QTRY_VERIFY_WITH_TIMEOUT(XServerQueries::isViewable(moved)
                                     && XServerQueries::windowArea(moved).left() >= kFirst.width(),
                                 ClientProcess::kPatienceMs);
        // A full screen on that screen: the tile's covers the screen the
        // area or the window stands on, the data area's the window's.
        if (full == QLatin1String("tile"))
            QCOMPARE(answerTo(ann, QStringLiteral("tile doubleclick"), QStringLiteral("tile")), QStringLiteral("full"));
        else if (full == QLatin1String("data"))
            QCOMPARE(answerTo(ann, QStringLiteral("datafull"), QStringLiteral("datafull")), QStringLiteral("1"));
        else if (full == QLatin1String("videos"))
            QCOMPARE(answerTo(ann, QStringLiteral("videosfull"), QStringLiteral("videosfull")), QStringLiteral("1"));
        // The full screen shows there, not on the first screen.
        if (!full.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(shownOnSecond(), ClientProcess::kPatienceMs);

        QVERIFY(x.run(QStringLiteral("xrandr"), {QStringLiteral("--output"), x.outputs().at(1), QStringLiteral("--off")}));
        const QRect screen(QPoint(0, 0), kFirst);
        QTRY_COMPARE_WITH_TIMEOUT(XServerQueries::rootArea(), screen, ClientProcess::kPatienceMs);
        // The area that stood there, or that the full screen showed, is
        // back in the window.
        QString shownArea = area ? what : full;
        if (shownArea == QLatin1String("tile") || shownArea == QLatin1String("videos"))
            shownArea = QStringLiteral("video");
        if (!shownArea.isEmpty()) {
            const QString shown = askUntilTrue(
                ann, QStringLiteral("areashown ") + shownArea, QStringLiteral("areashown ") + shownArea, [](const QString& answer) {
                    return answer.section(QLatin1Char(' '), 0, 0) == QLatin1String("window")
                           && answer.section(QLatin1Char(' '), 1, 1).toInt() >= 90;
                });
            QVERIFY2(shown.startsWith(QLatin1String("window")), qPrintable(shown));
            QVERIFY2(shown.section(QLatin1Char(' '), 1, 1).toInt() >= 90, qPrintable(shown));
        }
        // The window is on the screen that is left.
        QTRY_VERIFY2_WITH_TIMEOUT(
            XServerQueries::isViewable(window) && screen.contains(XServerQueries::windowArea(window)),
            qPrintable(QStringLiteral("window at %1,%2")
                           .arg(XServerQueries::windowArea(window).x())
                           .arg(XServerQueries::windowArea(window).y())),
            ClientProcess::kPatienceMs);
        // Nothing is left mapped where the screen was.
        for (xcb_window_t top : XServerQueries::stackingOrder())
            QVERIFY2(!XServerQueries::isViewable(top) || XServerQueries::windowArea(top).left() < kFirst.width(),
                     qPrintable(QStringLiteral("window %1 mapped at %2,%3")
                                    .arg(top)
                                    .arg(XServerQueries::windowArea(top).x())
                                    .arg(XServerQueries::windowArea(top).y())));
        // Under a window manager too the tiles go on reaching the screen.
        if (what != QLatin1String("data"))
            QCOMPARE(answerTo(ann, QStringLiteral("painting"), QStringLiteral("painting")), QStringLiteral("1 1"));
        // The area's own X window, which its tiles' render windows lie in,
        // went into the window's.
        if (area) {
            QVERIFY(XServerQueries::isViewable(moved));
            QVERIFY(XServerQueries::liesIn(moved, window));
            QVERIFY(XServerQueries::windowArea(window).contains(XServerQueries::windowArea(moved)));
        }
        QCOMPARE(answerTo(ann, QStringLiteral("xerrors"), QStringLiteral("xerrors")), QStringLiteral("0"));
        QVERIFY(leaveAll({&ann}));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestScreenSwitchedOff)
#include "tst_screenswitchedoff.moc"
