/*
 * Drives a live meeting window by one-line commands and tells what became of each through say.
 * screenCommand picks a helper, which presses a widget, sends a click or key, or calls one of the
 * window's slots. Where the effect takes time, the helper hands a condition to whenTrue, which
 * polls from the event loop, so the command returns before its answer is said. A wait that runs
 * out still answers, often with the state found at that moment, so a test must read the words of
 * the answer. Only the X error count and the message handler behind it are kept between commands.
 */
#include "meetingclientscreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

#include "collab/ChatWidget.h"
#include "gui/LngTexts.h"
#include "gui/QActionEx.h"
#include "gui/QMenuEx.h"
#include "meeting/IxoMeeting.h"
#include "meeting/TitleWidget.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockfullwidget.h"
#include "tlui/tlbutton.h"
#include "meeting/dockWidget.h"
#include "meeting/menuArea.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

namespace {

// Only grows. For the errors of a single step, compare two readings: 2 before and 3 after means
// one new error.
int g_xErrors = 0;
QtMessageHandler g_previousHandler = nullptr;

// Qt's X11 platform plugin reports an X error as a log message, so the text is what gets matched.
// Every message is passed on to the replaced handler, which keeps the log as it was.
void countingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("XCB error")))
        ++g_xErrors;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// The first check comes one interval after the call, so report never runs inside whenTrue itself.
// A condition that turns true after 120 ms is seen at the tick around 150 ms.
void whenTrue(QObject* context, int timeoutMs, std::function<bool()> check, std::function<void(bool)> report)
{
    // If context is destroyed during the wait, both timers go with it and report is never called.
    auto* poll = new QTimer(context);
    auto* deadline = new QTimer(poll);
    deadline->setSingleShot(true);
    // Polling stops before report runs, so an event loop started by report cannot tick it again.
    // deleteLater is needed because finish runs inside a slot of these timers.
    auto finish = [poll, report](bool held) {
        poll->stop();
        poll->deleteLater();
        report(held);
    };
    QObject::connect(poll, &QTimer::timeout, poll, [check, finish] {
        if (check())
            finish(true);
    });
    QObject::connect(deadline, &QTimer::timeout, poll, [finish] { finish(false); });
    poll->start(50);
    deadline->start(timeoutMs);
}

namespace {

// Reads the pixels back from the display, so it shows what really arrived there, including
// anything that covers the widget. Rendering the widget into an image would look right even if
// nothing reached the screen. Window 0 stands for the whole screen, hence the global coordinates.
QImage screenPixels(QWidget* widget)
{
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// A press on the widget as the user's mouse makes it.
void press(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at.toPoint()), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The buttons of a release are those still held after it, so none here, while the press above
    // already counts the left one.
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at.toPoint()), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    // Sent and not posted: the slots behind the button have run when press returns, and the events
    // may live on the stack. The widget gets them even if another window covers it.
    QCoreApplication::sendEvent(widget, &down);
    QCoreApplication::sendEvent(widget, &up);
}

// The tiles of the video area, with one that is full screen on its own.
QList<uservideowidget*> allTiles(IxoMeeting* window)
{
    videoareawidget* area = window->getVideoAreaWidget();
    QList<uservideowidget*> tiles = area->findChildren<uservideowidget*>();
    // A tile that is full screen on its own may no longer be a child of the area, so it is added
    // if the search missed it. Being first in the list, it is also the one firstOpenTile tries
    // first, so a second double click reaches the same tile.
    if (uservideowidget* full = area->fullScreenVideo())
        if (!tiles.contains(full))
            tiles.prepend(full);
    return tiles;
}

// The render surfaces of the tiles that show a video now.
QList<QPointer<QWidget>> openTiles(IxoMeeting* window)
{
    // Guarded pointers, because reportPainting holds on to these surfaces through a long wait in
    // which tiles may be destroyed.
    QList<QPointer<QWidget>> surfaces;
    for (uservideowidget* tile : allTiles(window)) {
        QWidget* surface = tile->renderWidget();
        if (tile->isVisible() && tile->getUserId() != 0 && surface && surface->isVisible())
            surfaces << surface;
    }
    return surfaces;
}

// Follows the order of allTiles and passes over hidden tiles, tiles with user id 0 and the
// whiteboard's shell, which is recognised by its class name. Null when no tile is left.
uservideowidget* firstOpenTile(IxoMeeting* window)
{
    for (uservideowidget* tile : allTiles(window))
        if (tile->isVisible() && tile->getUserId() != 0 && !tile->inherits("WhiteBordShellWidget"))
            return tile;
    return nullptr;
}

// A double click in the middle of the first open tile, through its window
// as the X server delivers it; answered once the tile changed its state and
// its window is on the screen.
void doubleClickTile(IxoMeeting* window, void (*say)(const QString&))
{
    QPointer<uservideowidget> tile = firstOpenTile(window);
    QWidget* top = tile ? tile->window() : nullptr;
    if (!top || !top->windowHandle()) {
        say(QStringLiteral("tile none"));
        return;
    }
    const bool before = tile->isFullScreen();
    // The click goes to the native window, so its position is relative to the top-level window. A
    // tile of 200 by 120 at (100, 50) has its centre at (99, 59) and is clicked at (199, 109).
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       tile->mapTo(top, tile->rect().center()));
    whenTrue(window, kOtherProcessPatienceMs,
             [tile, before] {
                 // The window is looked up at each tick, because changing the state may move the
                 // tile to another top-level window.
                 QWidget* now = tile ? tile->window() : nullptr;
                 return now && tile->isFullScreen() != before && now->windowHandle()
                        && now->windowHandle()->isExposed();
             },
             [tile, say](bool) {
                 say(QStringLiteral("tile %1").arg(!tile ? QStringLiteral("gone")
                                                   : tile->isFullScreen() ? QStringLiteral("full")
                                                                          : QStringLiteral("normal")));
             });
}

// reportGeometry compares this text as it stands, so its order and single spaces matter. A window
// maximised over 1024 by 768 gives "1 0 0 1024 768".
QString geometryText(QWidget* window)
{
    const QRect g = window->geometry();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(int(window->isMaximized()))
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// Maximised by the window manager; answered once it is, with "maximized
// MAX X Y W H".
void maximize(IxoMeeting* window, void (*say)(const QString&))
{
    window->showMaximized();
    // The maximised state and the new geometry can arrive at different moments, so the wait asks
    // for both.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    whenTrue(window, kOtherProcessPatienceMs, [window, room] { return window->isMaximized() && window->geometry() == room; },
             [window, say](bool) { say(QStringLiteral("maximized ") + geometryText(window)); });
}

// "geometry MAX X Y W H" once the window is back in the place expected (or
// when it never gets there, where it is).
void reportGeometry(IxoMeeting* window, const QString& expected, void (*say)(const QString&))
{
    whenTrue(window, kOtherProcessPatienceMs,
             [window, expected] { return window->isVisible() && geometryText(window) == expected; },
             [window, say](bool) { say(QStringLiteral("geometry ") + geometryText(window)); });
}

// The full-screen bar's exit button, pressed.
void pressExitBar(IxoMeeting* window, void (*say)(const QString&))
{
    dockfullwidget* bar = window->getFullScreenBar();
    TLButton* exit = bar ? bar->exitButton() : nullptr;
    if (!exit || !bar->isVisible()) {
        say(QStringLiteral("exitbar none"));
        return;
    }
    // The answer follows the press at once and does not wait for the window to leave full screen.
    press(exit);
    say(QStringLiteral("exitbar done"));
}

// The engine's test picture carries a running clock: a tile that reaches
// the screen changes there within a few frames.
void reportPainting(IxoMeeting* window, void (*say)(const QString&))
{
    const QList<QPointer<QWidget>> surfaces = openTiles(window);
    auto first = std::make_shared<QVector<QImage>>();
    for (const QPointer<QWidget>& surface : surfaces)
        first->append(screenPixels(surface));
    // Compares with the pictures taken at the start, matched by index. A surface destroyed
    // meanwhile counts as unchanged, so the wait then runs to its end. With 3 of 4 tiles moving,
    // the answer is "painting 3 4"; with no open tile it is "painting 0 0" at the first tick.
    auto changed = [surfaces, first] {
        int count = 0;
        for (int i = 0; i < surfaces.size(); ++i)
            if (surfaces[i] && screenPixels(surfaces[i]) != first->at(i))
                ++count;
        return count;
    };
    whenTrue(window, kOtherProcessPatienceMs, [changed, surfaces] { return changed() == surfaces.size(); },
             [say, changed, surfaces](bool) {
                 say(QStringLiteral("painting %1 %2").arg(changed()).arg(surfaces.size()));
             });
}

// The entry is found by its label in the current language texts, after moreClicked has run, and
// its click signal is emitted directly, so no pointer has to reach the menu.
void showChatFromBar(IxoMeeting* window, void (*say)(const QString&))
{
    dockWidget* bar = window->getDockWidget();
    bar->moreClicked(false);
    QActionEx* entry = nullptr;
    for (int i = 0; i < bar->menu()->count(); ++i)
        if (bar->menu()->action(i)->text() == LngTexts::lng_bottomarea_showchat)
            entry = bar->menu()->action(i);
    if (!entry) {
        say(QStringLiteral("chat absent"));
        return;
    }
    emit entry->click();
    ChatWidget* chat = window->getMenuArea()->getChatWidget();
    // A chat that is visible inside the main window does not count; it must sit in another
    // top-level window.
    whenTrue(window, kOtherProcessPatienceMs, [chat, window] { return chat->isVisible() && chat->window() != window; },
             [say](bool shown) { say(QStringLiteral("chat shown %1").arg(shown ? 1 : 0)); });
}

QPoint screenCentre()
{
    return QGuiApplication::primaryScreen()->geometry().center();
}

// The top-level window a click at the screen's centre would reach.
QWidget* windowAtCentre()
{
    QWidget* top = QApplication::topLevelAt(screenCentre());
    return top ? top->window() : nullptr;
}

// Esc goes to whichever window has the keyboard, as the X server sends it.
void pressEscape(IxoMeeting* window, void (*say)(const QString&))
{
    QWidget* top = windowAtCentre();
    if (!top) {
        say(QStringLiteral("key none"));
        return;
    }
    top->activateWindow();
    // Activation is a request that the window manager grants later. A key sent at once could land
    // in the window that had the focus before.
    whenTrue(window, kOtherProcessPatienceMs, [top] { return QGuiApplication::focusWindow() == top->windowHandle(); },
             [say](bool) {
                 if (QWindow* focus = QGuiApplication::focusWindow())
                     QTest::keyClick(focus, Qt::Key_Escape);
                 say(QStringLiteral("key escape"));
             });
}

void doubleClickCentre(void (*say)(const QString&))
{
    QWidget* top = windowAtCentre();
    if (top && top->windowHandle()) {
        // For a window at (200, 100) on a 1280 by 800 screen, the centre (639, 399) becomes (439,
        // 299) inside the window.
        const QPoint at = top->mapFromGlobal(screenCentre());
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    say(QStringLiteral("doubleclick done"));
}

// Accepts null. A widget squeezed to no width or height counts as not shown, although isVisible is
// true for it.
bool onScreen(QWidget* widget)
{
    return widget && widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

// The data area's own full screen, as the room's synchronised full screen
// starts it ("datafull 1" once it shows).
void dataFullScreen(IxoMeeting* window, void (*say)(const QString&))
{
    dataareawidget* area = window->getDataAreaWidget();
    area->fullScreenClicked(true);
    whenTrue(window, kOtherProcessPatienceMs, [area] { return area->isVisible() && area->isFullScreen(); },
             [area, say](bool) { say(QStringLiteral("datafull %1").arg(int(area->isFullScreen()))); });
}

// The window at its smallest size, not maximised ("minsize W H").
void minimumSize(IxoMeeting* window, void (*say)(const QString&))
{
    // Leaves the maximised state first, since the window manager sets the size of a maximised
    // window.
    window->showNormal();
    window->setGeometry(QRect(QPoint(0, 0), window->minimumSize()));
    whenTrue(window, kOtherProcessPatienceMs, [window] { return !window->isMaximized() && window->size() == window->minimumSize(); },
             [window, say](bool) { say(QStringLiteral("minsize %1 %2").arg(window->width()).arg(window->height())); });
}

// Reads the state at once, without waiting. "fullstate 1 0 1 1 0" means the window is full screen,
// the data area is not, the page and the bar show and the title bar does not.
void reportFullState(IxoMeeting* window, void (*say)(const QString&))
{
    dataareawidget* area = window->getDataAreaWidget();
    const bool bar = window->getFullScreenBar() && window->getFullScreenBar()->isVisible();
    say(QStringLiteral("fullstate %1 %2 %3 %4 %5")
            .arg(int(window->isFullScreen()))
            .arg(int(area->isFullScreen()))
            .arg(int(onScreen(area->getCurrentWidget())))
            .arg(int(bar))
            .arg(int(onScreen(window->getTitleWidget()))));
}

} // namespace

// Must be called only once: a second call would store countingHandler as its own predecessor, and
// the next message would recurse without end.
void countXErrors()
{
    g_previousHandler = qInstallMessageHandler(countingHandler);
}

int xErrorCount()
{
    return g_xErrors;
}

// True means the line was recognised, not that its effect has happened. Lines must match exactly;
// only "geometry" takes arguments.
bool screenCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&))
{
    if (line == QLatin1String("share start")) {
        window->startAppShare();
        dockWidget* bar = window->getDockWidget();
        whenTrue(window, kOtherProcessPatienceMs, [bar] { return bar->isVisible(); },
                 [say](bool) { say(QStringLiteral("share started")); });
    } else if (line == QLatin1String("share stop")) {
        window->getDockWidget()->stopshareClicked(false);
        // The end of the share is recognised by the main window being visible.
        whenTrue(window, kOtherProcessPatienceMs, [window] { return window->isVisible(); },
                 [say](bool) { say(QStringLiteral("share stopped")); });
    } else if (line == QLatin1String("share chat")) {
        showChatFromBar(window, say);
    } else if (line == QLatin1String("painting")) {
        reportPainting(window, say);
    } else if (line == QLatin1String("full on")) {
        press(window->getFullScreenButton());
        say(QStringLiteral("full on"));
    } else if (line == QLatin1String("key escape")) {
        pressEscape(window, say);
    } else if (line == QLatin1String("doubleclick")) {
        doubleClickCentre(say);
    } else if (line == QLatin1String("fullstate")) {
        reportFullState(window, say);
    } else if (line == QLatin1String("tile doubleclick")) {
        doubleClickTile(window, say);
    } else if (line == QLatin1String("maximize")) {
        maximize(window, say);
    } else if (line.startsWith(QLatin1String("geometry "))) {
        // Skips the 9 characters of "geometry ", so "geometry 0 10 20 800 600" leaves "0 10 20 800
        // 600".
        reportGeometry(window, line.mid(9), say);
    } else if (line == QLatin1String("datafull")) {
        dataFullScreen(window, say);
    } else if (line == QLatin1String("minsize")) {
        minimumSize(window, say);
    } else if (line == QLatin1String("exitbar")) {
        pressExitBar(window, say);
    } else if (line == QLatin1String("xerrors")) {
        say(QStringLiteral("xerrors %1").arg(g_xErrors));
    } else {
        return false;
    }
    return true;
}
