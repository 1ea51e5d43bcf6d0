// The whiteboard's bars as a user meets them on a real X display, without a
// window manager and, built with BOARD_BARS_UNDER_OPENBOX, under openbox
// (started by the test), in English and Chinese: the "››" of a bar that a
// narrow window squeezes answers a click
// made through the X server and offers the tools it hides, each of which
// works; in the window's full screen the bars float inside the board and the
// screen at their whole width, only while the board shows, also after a
// tile's own full screen; the data area's own full-screen control keeps off
// the board's page buttons.

#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "ClientMeeting.h"
#include "OpenboxProcess.h"
#include "XServerQueries.h"

namespace {

// A place on the screen with what is there: a tool's name, or a bar's
// name and the tools it hides.
struct Spot
{
    QString name;
    QPoint at;
    QStringList hides;
};

QPoint pointFrom(const QString& text)
{
    return QPoint(text.section(QLatin1Char(','), 0, 0).toInt(), text.section(QLatin1Char(','), 1, 1).toInt());
}

QRect rectFrom(const QString& text)
{
    const QStringList n = text.split(QLatin1Char(','));
    return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
}

// "overflow BAR@X,Y=NAME|NAME;..." and "popup NAME@X,Y|...".
QList<Spot> overflowButtons(ClientProcess& client)
{
    const QString answer = answerTo(client, QStringLiteral("overflow"), QStringLiteral("overflow"));
    QList<Spot> spots;
    if (answer == QLatin1String("none"))
        return spots;
    for (const QString& item : answer.split(QLatin1Char(';'))) {
        const QString head = item.section(QLatin1Char('='), 0, 0);
        spots << Spot{head.section(QLatin1Char('@'), 0, 0), pointFrom(head.section(QLatin1Char('@'), 1)),
                      item.section(QLatin1Char('='), 1).split(QLatin1Char('|'), Qt::SkipEmptyParts)};
    }
    return spots;
}

QList<Spot> openedMenu(ClientProcess& client)
{
    const QString answer = answerTo(client, QStringLiteral("popup"), QStringLiteral("popup"));
    QList<Spot> entries;
    if (answer == QLatin1String("none"))
        return entries;
    for (const QString& entry : answer.split(QLatin1Char('|')))
        entries << Spot{entry.section(QLatin1Char('@'), 0, 0), pointFrom(entry.section(QLatin1Char('@'), 1)), {}};
    return entries;
}

const Spot* find(const QList<Spot>& spots, const QString& name)
{
    for (const Spot& spot : spots)
        if (spot.name == name)
            return &spot;
    return nullptr;
}

QStringList names(const QList<Spot>& spots)
{
    QStringList out;
    for (const Spot& spot : spots)
        out << spot.name;
    return out;
}

// A click as the user's mouse makes it, through the X server.
bool clickAt(const QPoint& at)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                         QString::number(at.y()), QStringLiteral("click"),
                                                         QStringLiteral("1")})
        == 0;
}

const QRect kScreen(0, 0, 1600, 900);

} // namespace

// Fails with the fault a check names; the checks poll the client and the X
// server and say what they found.
#define VERIFY_NONE(fault)                                                                                      \
    do {                                                                                                       \
        const QString found = (fault);                                                                         \
        QVERIFY2(found.isEmpty(), qPrintable(found));                                                          \
    } while (false)

class TestBoardBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifdef BOARD_BARS_UNDER_OPENBOX
        m_windowManager.reset(new OpenboxProcess);
        if (!m_windowManager->start())
            QSKIP("openbox does not start (scripts/packages.txt)");
#endif
    }

    void cleanupTestCase() { m_windowManager.reset(); }

    void cleanup()
    {
        if (m_chair)
            QVERIFY(leaveAll({m_chair.get()}));
        m_chair.reset();
        m_server.reset();
    }

    void overflowButtonsOfferWhatTheyHide_data() { rows(false); }

    // From the window's minimum width up, as long as the bars are
    // squeezed: each "››" opens on a click, offers every tool its bar
    // hides, and each tool it offers does what it is for. The window's
    // full screen from the narrowest width gives the bars their room.
    void overflowButtonsOfferWhatTheyHide()
    {
        if (!startChairman())
            return;
        const QString minimum = answerTo(*m_chair, QStringLiteral("minsize"), QStringLiteral("minsize"));
        QVERIFY(!minimum.isEmpty());
        int used = 0;
        for (int width = minimum.section(QLatin1Char(' '), 0, 0).toInt(), step = 0; step < 8; width += 9, ++step) {
            const QString sizes = answerTo(*m_chair, QStringLiteral("width %1").arg(width), QStringLiteral("width"));
            QCOMPARE(sizes.section(QLatin1Char(' '), 0, 0).toInt(), width);
            QVERIFY(!answerTo(*m_chair, QStringLiteral("pentool"), QStringLiteral("pentool")).isEmpty());
            const QList<Spot> bars = overflowButtons(*m_chair);
            if (bars.isEmpty())
                break;
            for (const Spot& bar : bars) {
                for (const QString& tool : bar.hides) {
                    if (!useHiddenTool(bar.name, tool, sizes.section(QLatin1Char(' '), 1, 1), used))
                        return;
                }
            }
        }
        QVERIFY2(used > 0, "no bar was squeezed");

        QVERIFY(!answerTo(*m_chair, QStringLiteral("minsize"), QStringLiteral("minsize")).isEmpty());
        QCOMPARE(answerTo(*m_chair, QStringLiteral("full on"), QStringLiteral("full")), QStringLiteral("on"));
        VERIFY_NONE(holderOffTheBoard());
        QCOMPARE(answerTo(*m_chair, QStringLiteral("overflow"), QStringLiteral("overflow")), QStringLiteral("none"));
        QVERIFY(!answerTo(*m_chair, QStringLiteral("key escape"), QStringLiteral("key")).isEmpty());
        QCOMPARE(answerTo(*m_chair, QStringLiteral("xerrors"), QStringLiteral("xerrors")), QStringLiteral("0"));
    }

    void barsFollowTheBoard_data() { rows(true); }

    // In the window's full screen over a shared web page the board's bars
    // stay away, through a tile's full screen too; they come with the board
    // and lie inside it and the screen, also after a tile's full screen.
    // Twice: the second full screen finds the bar where the first left it.
    void barsFollowTheBoard()
    {
        if (!startChairman() || !shareWebPage())
            return;
        for (const QString& leaveTile : {QStringLiteral("key escape"), QStringLiteral("tile doubleclick")}) {
            m_chair->send(QStringLiteral("view 2"));
            QCOMPARE(answerTo(*m_chair, QStringLiteral("full on"), QStringLiteral("full")), QStringLiteral("on"));
            QVERIFY(holderHidden());
            QCOMPARE(answerTo(*m_chair, QStringLiteral("tile doubleclick"), QStringLiteral("tile")),
                     QStringLiteral("full"));
            QVERIFY2(holderHidden(), "the bars float over the tile's full screen");
            QVERIFY(!answerTo(*m_chair, leaveTile, leaveTile.section(QLatin1Char(' '), 0, 0)).isEmpty());
            QVERIFY2(holderHidden(), "the bars float over the web page");
            m_chair->send(QStringLiteral("view 0"));
            VERIFY_NONE(holderOffTheBoard());
            QCOMPARE(answerTo(*m_chair, QStringLiteral("tile doubleclick"), QStringLiteral("tile")),
                     QStringLiteral("full"));
            QVERIFY2(holderHidden(), "the bars float over the tile's full screen");
            QVERIFY(!answerTo(*m_chair, leaveTile, leaveTile.section(QLatin1Char(' '), 0, 0)).isEmpty());
            VERIFY_NONE(holderOffTheBoard());
            QCOMPARE(answerTo(*m_chair, QStringLiteral("exitbar"), QStringLiteral("exitbar")), QStringLiteral("done"));
            QVERIFY(holderHidden());
        }
        QCOMPARE(answerTo(*m_chair, QStringLiteral("xerrors"), QStringLiteral("xerrors")), QStringLiteral("0"));
    }

    void areaControlKeepsOffThePageButtons_data() { rows(false); }

    // The data area's own full-screen control, shown over a web page in the
    // content layout, goes when the board comes: in the content layout and
    // back in the combined layout beside the videos.
    void areaControlKeepsOffThePageButtons()
    {
        if (!startChairman() || !shareWebPage())
            return;
        m_chair->send(QStringLiteral("roomlayout 3"));
        m_chair->send(QStringLiteral("view 0"));
        VERIFY_NONE(areaControlOverPageButtons());
        m_chair->send(QStringLiteral("roomlayout 1"));
        VERIFY_NONE(areaControlOverPageButtons());
    }

private:
    // The rows: English without a window manager and Chinese under openbox,
    // and both languages where the window manager moves what is checked.
    void rows(bool bothLanguages)
    {
        QTest::addColumn<QString>("language");
#ifdef BOARD_BARS_UNDER_OPENBOX
        QTest::newRow("Chinese") << "language_CN.ini";
        if (bothLanguages)
            QTest::newRow("English") << "language_EN.ini";
#else
        QTest::newRow("English") << "language_EN.ini";
        if (bothLanguages)
            QTest::newRow("Chinese") << "language_CN.ini";
#endif
    }

    // The chairman of a meeting of one, with the own camera's tile beside
    // the board; false after a failure or a skip.
    bool startChairman()
    {
        QFETCH(QString, language);
        m_server.reset(new ServerProcess);
        const QString base = startMeeting(*m_server);
        m_chair.reset(new ClientProcess(base + QStringLiteral("&nickname=Ann&usertype=1&thirdid=1"),
                                        {QStringLiteral("--language"), language}));
        if (!QTest::qVerify(!base.isEmpty() && joined(*m_chair), "joined", "the chairman joins", __FILE__, __LINE__))
            return false;
        m_chair->send(QStringLiteral("watch %1 0").arg(m_chair->ownId()));
        return QTest::qVerify(m_chair->waitFor(QStringLiteral("tile %1 0").arg(m_chair->ownId())), "tile",
                              "the own tile opens", __FILE__, __LINE__);
    }

    // The stand-in server's demo page shared in the data area; false after a
    // failure.
    bool shareWebPage()
    {
        const QString page = QStringLiteral("http://%1:%2/demo/index.html").arg(m_server->host()).arg(m_server->port());
        return QTest::qVerify(!answerTo(*m_chair, QStringLiteral("web ") + page, QStringLiteral("url")).isEmpty(),
                              "url", "the page is shared", __FILE__, __LINE__);
    }

    // The bar's "››" clicked, tool among what it offers, that entry
    // clicked and the tool heard; used counts the tools heard. A tool that
    // the bar no longer hides (a tool used before changed the bars) is left
    // alone. False after a failure.
    bool useHiddenTool(const QString& barName, const QString& tool, const QString& boardWidth, int& used)
    {
        const QList<Spot> bars = overflowButtons(*m_chair);
        const Spot* bar = find(bars, barName);
        if (!bar || !bar->hides.contains(tool))
            return true;
        const QString where = QStringLiteral("the %1 bar's \"››\" on a board %2 px wide").arg(barName, boardWidth);
        if (!QTest::qVerify(clickAt(bar->at), "xdotool", "a click through the X server", __FILE__, __LINE__))
            return false;
        const QList<Spot> menu = openedMenu(*m_chair);
        if (!QTest::qVerify(!menu.isEmpty(), "menu", qPrintable(where + QStringLiteral(" opens nothing")), __FILE__,
                            __LINE__))
            return false;
        for (const QString& hidden : bar->hides) {
            const QString offered = where + QStringLiteral(" offers %1, not %2").arg(names(menu).join(QLatin1Char('|')), hidden);
            if (!QTest::qVerify(find(menu, hidden) != nullptr, "offered", qPrintable(offered), __FILE__, __LINE__))
                return false;
        }
        // A choice box's entry opens its choices; its choosing is the board
        // test's.
        if (barName == QLatin1String("props")) {
            clickAt(QPoint(kScreen.width() - 5, kScreen.height() - 5));
            return true;
        }
        m_chair->forget();
        clickAt(find(menu, tool)->at);
        if (!QTest::qVerify(m_chair->waitFor(QStringLiteral("used ") + tool, 5000), "used",
                            qPrintable(QStringLiteral("%1: %2 does nothing").arg(where, tool)), __FILE__, __LINE__))
            return false;
        ++used;
        return true;
    }

    // The holder is hidden, as the client and the X server see it, within
    // a few seconds.
    bool holderHidden() { return holderPlace(false).first.isEmpty(); }

    // The shown holder's place on the screen as the X server has it, and
    // the board's as the client laid it out: once the holder lies inside
    // both, or is hidden when shown is false, or after five seconds.
    QPair<QRect, QRect> holderPlace(bool shown)
    {
        QRect holder;
        QRect board;
        QElapsedTimer clock;
        clock.start();
        do {
            const QString answer = answerTo(*m_chair, QStringLiteral("holder"), QStringLiteral("holder"));
            const QString window = answer.section(QLatin1Char(' '), 0, 0);
            board = rectFrom(answer.section(QLatin1Char(' '), 1, 1));
            holder = window == QLatin1String("hidden") ? QRect() : XServerQueries::windowArea(window.toUInt());
            if (!shown && holder.isEmpty())
                return {holder, board};
            if (shown && !holder.isEmpty() && board.contains(holder) && kScreen.contains(holder))
                return {holder, board};
            QTest::qWait(100);
        } while (clock.elapsed() < 5000);
        return {holder, board};
    }

    // Empty while the shown holder lies inside the board and the screen;
    // else what is wrong.
    QString holderOffTheBoard()
    {
        const QPair<QRect, QRect> place = holderPlace(true);
        const QRect& holder = place.first;
        const QRect& board = place.second;
        if (holder.isEmpty())
            return QStringLiteral("the board's bars do not show with the board");
        if (board.contains(holder) && kScreen.contains(holder))
            return QString();
        return QStringLiteral("holder %1,%2 %3x%4, board %5,%6 %7x%8")
            .arg(holder.x()).arg(holder.y()).arg(holder.width()).arg(holder.height())
            .arg(board.x()).arg(board.y()).arg(board.width()).arg(board.height());
    }

    // Empty while the area's control, when shown, covers none of the page
    // bar's buttons; else what the client reports.
    QString areaControlOverPageButtons()
    {
        QString answer;
        QElapsedTimer clock;
        clock.start();
        bool clear = false;
        do {
            answer = answerTo(*m_chair, QStringLiteral("pagebuttons"), QStringLiteral("pagebuttons"));
            const QRect control = rectFrom(answer.section(QLatin1Char(' '), 0, 0));
            const QStringList buttons = answer.section(QLatin1Char(' '), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            clear = !buttons.isEmpty();
            for (const QString& button : buttons)
                clear = clear && !control.intersects(rectFrom(button.section(QLatin1Char('='), 1)));
            if (!clear)
                QTest::qWait(100);
        } while (!clear && clock.elapsed() < 3000);
        return clear ? QString() : answer;
    }

    std::unique_ptr<OpenboxProcess> m_windowManager;
    std::unique_ptr<ServerProcess> m_server;
    std::unique_ptr<ClientProcess> m_chair;
};

QTEST_GUILESS_MAIN(TestBoardBars)
#include "tst_boardbars.moc"
