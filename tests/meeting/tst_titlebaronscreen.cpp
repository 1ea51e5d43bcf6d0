// A meeting window started on a screen lower than its minimum height, a
// laptop's 1366 x 768 and 1600 x 900 with Qt scaling the window by 1.25,
// each without a window manager and with openbox: the window and every
// button of its title bar lie on the screen, as the X server has them, and
// its close button, clicked through the X server, ends the meeting.

#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTest>

#include "ClientMeeting.h"
#include "OwnXServer.h"
#include "XServerQueries.h"

namespace {

// "X,Y,W,H" as the client reports a place in its window.
QRect place(const QString& text)
{
    const QStringList n = text.split(QLatin1Char(','));
    return QRect(n.value(0).toInt(), n.value(1).toInt(), n.value(2).toInt(), n.value(3).toInt());
}

// What a client reported ("WINDOW PLACE ...") as places on the screen; the
// first is the window itself as the X server has it. Empty while the X
// server does not know the window.
QList<QRect> onScreen(const QString& answer)
{
    const QStringList words = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QRect window = XServerQueries::windowArea(xcb_window_t(words.value(0).toUInt()));
    if (window.isEmpty())
        return {};
    QList<QRect> places{window};
    for (int i = 1; i < words.size(); ++i)
        places << place(words[i]).translated(window.topLeft());
    return places;
}

// The places that do not lie on the screen, listed; empty when all do.
QString offScreen(const QList<QRect>& places)
{
    const QRect screen = XServerQueries::rootArea();
    if (places.isEmpty())
        return QStringLiteral("no window");
    QStringList outside;
    for (const QRect& r : places) {
        if (!screen.contains(r))
            outside << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return outside.join(QStringLiteral("; "));
}

bool clickAt(const QPoint& at)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                         QString::number(at.y()), QStringLiteral("click"),
                                                         QStringLiteral("1")})
           == 0;
}

// Qt's scaling of the client's windows, for one test row.
class ScaleFactorForClients
{
public:
    explicit ScaleFactorForClients(const QByteArray& factor)
    {
        if (!factor.isEmpty())
            qputenv("QT_SCALE_FACTOR", factor);
    }
    ~ScaleFactorForClients() { qunsetenv("QT_SCALE_FACTOR"); }
};

} // namespace

class TestTitleBarOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool (scripts/packages.txt)");
        qunsetenv("QT_SCALE_FACTOR");
    }

    void closableFromItsTitleBar_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QByteArray>("scale");
        QTest::addColumn<bool>("windowManager");
        for (bool manager : {false, true}) {
            const char* who = manager ? "openbox" : "no window manager";
            QTest::addRow("1366x768, %s", who) << QSize(1366, 768) << QByteArray() << manager;
            QTest::addRow("1600x900 at 1.25, %s", who) << QSize(1600, 900) << QByteArray("1.25") << manager;
        }
    }

    void closableFromItsTitleBar()
    {
        QFETCH(QSize, screen);
        QFETCH(QByteArray, scale);
        QFETCH(bool, windowManager);
        OwnXServer x;
        QVERIFY2(x.startVirtual(screen), qPrintable(x.error()));
        if (windowManager)
            QVERIFY2(x.startWindowManager(), qPrintable(x.error()));
        ServerProcess server;
        const QString base = startMeeting(server);
        QVERIFY(!base.isEmpty());
        const ScaleFactorForClients scaled(scale);
        ClientProcess bob(base + QStringLiteral("&nickname=Bob&usertype=0&thirdid=2"));
        QVERIFY(joined(bob));

        // A window manager maximises the window a moment after it shows
        // (openbox leaves the whole screen free); the places read before
        // would miss the buttons.
        const QString titleBar = askUntilTrue(
            bob, QStringLiteral("titlebar"), QStringLiteral("titlebar"), [windowManager](const QString& answer) {
                const QList<QRect> places = onScreen(answer);
                return offScreen(places).isEmpty() && places.size() > 1 && places[1] == places[0]
                       && (!windowManager || places[0] == XServerQueries::rootArea());
            });
        const QList<QRect> places = onScreen(titleBar);
        QVERIFY2(offScreen(places).isEmpty(), qPrintable(QStringLiteral("off the screen: ") + offScreen(places)));
        QVERIFY2(places.size() >= 6 && places[1] == places[0], qPrintable(titleBar));

        QVERIFY(clickAt(places.at(2).center()));
        const QString box = askUntilTrue(bob, QStringLiteral("closebox"), QStringLiteral("closebox"),
                                         [](const QString& answer) { return answer != QLatin1String("none"); });
        const QList<QRect> sure = onScreen(box);
        QVERIFY2(sure.size() == 2 && offScreen(sure).isEmpty(), qPrintable(box));
        QVERIFY(clickAt(sure.at(1).center()));
        QVERIFY2(bob.waitFor(QStringLiteral("end 0")), qPrintable(bob.lines().join(QLatin1Char('|'))));
        QVERIFY(bob.process().waitForFinished(10000));
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTitleBarOnScreen)
#include "tst_titlebaronscreen.moc"
