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

int g_xErrors = 0;
QtMessageHandler g_previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("XCB error")))
        ++g_xErrors;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Runs check every 50 ms until it holds or the time is up, then reports.
void whenTrue(QObject* context, int timeoutMs, std::function<bool()> check, std::function<void(bool)> report)
{
    auto* poll = new QTimer(context);
    auto* deadline = new QTimer(poll);
    deadline->setSingleShot(true);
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

QImage screenPixels(QWidget* widget)
{
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// The render surfaces of the tiles that show a video now.
QList<QPointer<QWidget>> openTiles(IxoMeeting* window)
{
    QList<QPointer<QWidget>> surfaces;
    for (uservideowidget* tile : window->getVideoAreaWidget()->findChildren<uservideowidget*>()) {
        QWidget* surface = tile->renderWidget();
        if (tile->isVisible() && tile->getUserId() != 0 && surface && surface->isVisible())
            surfaces << surface;
    }
    return surfaces;
}

// The engine's test picture carries a running clock: a tile that reaches
// the screen changes there within a few frames.
void reportPainting(IxoMeeting* window, void (*say)(const QString&))
{
    const QList<QPointer<QWidget>> surfaces = openTiles(window);
    auto first = std::make_shared<QVector<QImage>>();
    for (const QPointer<QWidget>& surface : surfaces)
        first->append(screenPixels(surface));
    auto changed = [surfaces, first] {
        int count = 0;
        for (int i = 0; i < surfaces.size(); ++i)
            if (surfaces[i] && screenPixels(surfaces[i]) != first->at(i))
                ++count;
        return count;
    };
    whenTrue(window, 5000, [changed, surfaces] { return changed() == surfaces.size(); },
             [say, changed, surfaces](bool) {
                 say(QStringLiteral("painting %1 %2").arg(changed()).arg(surfaces.size()));
             });
}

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
    whenTrue(window, 5000, [chat, window] { return chat->isVisible() && chat->window() != window; },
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

// A press on the widget as the user's mouse makes it.
void press(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at.toPoint()), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at.toPoint()), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QCoreApplication::sendEvent(widget, &up);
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
    whenTrue(window, 5000, [top] { return QGuiApplication::focusWindow() == top->windowHandle(); },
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
        const QPoint at = top->mapFromGlobal(screenCentre());
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    say(QStringLiteral("doubleclick done"));
}

bool onScreen(QWidget* widget)
{
    return widget && widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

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

void countXErrors()
{
    g_previousHandler = qInstallMessageHandler(countingHandler);
}

bool screenCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&))
{
    if (line == QLatin1String("share start")) {
        window->startAppShare();
        dockWidget* bar = window->getDockWidget();
        whenTrue(window, 10000, [bar] { return bar->isVisible(); },
                 [say](bool) { say(QStringLiteral("share started")); });
    } else if (line == QLatin1String("share stop")) {
        window->getDockWidget()->stopshareClicked(false);
        whenTrue(window, 10000, [window] { return window->isVisible(); },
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
    } else if (line == QLatin1String("xerrors")) {
        say(QStringLiteral("xerrors %1").arg(g_xErrors));
    } else {
        return false;
    }
    return true;
}
