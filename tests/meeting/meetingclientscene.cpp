#include "meetingclientscene.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QAction>

#include <algorithm>

#include "gui/LngTexts.h"
#include "gui/PopUpWindow.h"
#include "meeting/DataBtnWidget.h"
#include "meeting/Frame.h"
#include "meeting/IxoMeeting.h"
#include "meeting/LayoutWidget.h"
#include "meeting/MenuWidget.h"
#include "meeting/TitleWidget.h"
#include "meeting/WidgetItem.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockWidget.h"
#include "meeting/dockfullwidget.h"
#include "meeting/menuArea.h"
#include "tlui/tlbutton.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"
#include "meetingclientscreen.h"

namespace {

// Where the reset puts the window: normal, inside a 1600 x 900 screen, and
// no smaller than the window's least size.
const QRect kResetPlace(100, 60, 1300, 800);

bool shown(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

// [WINDOW, X, Y, W, H]: the widget inside its native top-level window.
QJsonArray place(QWidget* widget)
{
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    return QJsonArray{qint64(top->winId()), at.x(), at.y(), widget->width(), widget->height()};
}

QString roleOf(QWidget* top, IxoMeeting* window)
{
    dockfullwidget* bar = window->getFullScreenBar();
    videoareawidget* videos = window->getVideoAreaWidget();
    dataareawidget* data = window->getDataAreaWidget();
    if (top == window)
        return QStringLiteral("window");
    if (qobject_cast<Frame*>(top))
        return QStringLiteral("frame");
    if (bar && top == bar)
        return QStringLiteral("bar");
    if (bar && top == bar->holder())
        return QStringLiteral("barholder");
    if (top == videos->popWindow())
        return QStringLiteral("videowindow");
    if (top == videos->tileWindow())
        return QStringLiteral("tileholder");
    if (top == data->fullScreenWindow())
        return QStringLiteral("dataholder");
    if (top == window->getDockWidget())
        return QStringLiteral("sharebar");
    if (qobject_cast<PopUpWindow*>(top) && top->isAncestorOf(videos))
        return QStringLiteral("videopopup");
    if (qobject_cast<LayoutWidget*>(top))
        return QStringLiteral("chooser");
    if (qobject_cast<QMenu*>(top))
        return QStringLiteral("menu");
    return QString::fromLatin1(top->metaObject()->className());
}

// Every top-level widget that has a native window; none is made here.
QJsonArray windows(IxoMeeting* window)
{
    QJsonArray list;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->testAttribute(Qt::WA_WState_Created) || !top->internalWinId())
            continue;
        list.append(QJsonObject{{QStringLiteral("id"), qint64(top->internalWinId())},
                                {QStringLiteral("role"), roleOf(top, window)},
                                {QStringLiteral("shown"), top->isVisible()}});
    }
    return list;
}

QList<uservideowidget*> tiles(IxoMeeting* window)
{
    videoareawidget* area = window->getVideoAreaWidget();
    QList<uservideowidget*> all = area->findChildren<uservideowidget*>();
    if (uservideowidget* full = area->fullScreenVideo())
        if (!all.contains(full))
            all.prepend(full);
    return all;
}

// The pictures the tiles show now.
QJsonArray tilePlaces(IxoMeeting* window)
{
    QJsonArray list;
    for (uservideowidget* tile : tiles(window)) {
        QWidget* surface = tile->renderWidget();
        if (shown(tile) && tile->getUserId() != 0 && !tile->inherits("WhiteBordShellWidget") && shown(surface))
            list.append(place(surface));
    }
    return list;
}

// The board's full-screen button: the frame's own push button beside its
// bars (the one over a media page stays hidden on the board's pages).
QPushButton* boardFullScreenButton(QWidget* board)
{
    for (QPushButton* button : board->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (shown(button))
            return button;
    return nullptr;
}

// The board's bars wherever they are: in the board, or lent to the
// full-screen bar's floating holder. Asked of the widget tree: asking the
// board for a bar takes it out of the board's row.
QList<QToolBar*> boardBars(IxoMeeting* window)
{
    QList<QToolBar*> bars;
    if (QWidget* board = window->getDataAreaWidget()->getCurrentWidget())
        bars += board->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (dockfullwidget* bar = window->getFullScreenBar())
        bars += bar->holder()->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bars;
}

void addControl(QJsonObject& controls, const char* name, QWidget* widget)
{
    if (shown(widget) && shown(widget->window()))
        controls.insert(QLatin1String(name), place(widget));
}

// The entries of the shown layout chooser (the side panel's or the title
// bar's), top to bottom.
void addChooser(QJsonObject& controls)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* chooser = qobject_cast<LayoutWidget*>(top);
        if (!shown(chooser))
            continue;
        QList<WidgetItem*> items = chooser->findChildren<WidgetItem*>(QString(), Qt::FindDirectChildrenOnly);
        std::sort(items.begin(), items.end(), [](WidgetItem* a, WidgetItem* b) { return a->y() < b->y(); });
        for (int i = 0; i < items.size(); ++i)
            addControl(controls, qPrintable(QStringLiteral("chooser%1").arg(i + 1)), items[i]);
    }
}

// The full-screen entry of a tile's open menu.
void addTileMenu(QJsonObject& controls, IxoMeeting* window)
{
    for (uservideowidget* tile : tiles(window)) {
        QMenu* menu = tile->contextMenu();
        if (!shown(menu))
            continue;
        for (QAction* action : menu->actions()) {
            if (action->text() != LngTexts::lng_videowidget_fullscreen
                && action->text() != LngTexts::lng_videowidget_primescreen)
                continue;
            const QRect entry = menu->actionGeometry(action);
            controls.insert(QStringLiteral("tilemenu"), QJsonArray{qint64(menu->winId()), entry.x(), entry.y(),
                                                                   entry.width(), entry.height()});
        }
    }
}

QJsonObject controls(IxoMeeting* window)
{
    QJsonObject controls;
    addControl(controls, "fsbutton", window->getFullScreenButton());
    addControl(controls, "videobutton", window->getVideoAreaWidget()->fullScreenButton());
    dataareawidget* data = window->getDataAreaWidget();
    addControl(controls, "databutton", data->findChild<TLButton*>(QString(), Qt::FindDirectChildrenOnly));
    if (QWidget* board = data->getCurrentWidget(); shown(board))
        addControl(controls, "boardbutton", boardFullScreenButton(board));
    if (dockfullwidget* bar = window->getFullScreenBar())
        addControl(controls, "exit", bar->exitButton());
    addControl(controls, "max", window->getTitleWidget()->maximiseButton());
    addControl(controls, "layout", window->getMenuArea()->layoutButton());
    if (!controls.contains(QStringLiteral("layout")))
        addControl(controls, "layout", window->getTitleWidget()->layoutButton());
    if (dockWidget* share = window->getDockWidget())
        addControl(controls, "sharestop", &share->stopButton());
    addChooser(controls);
    DataBtnWidget* tabs = data->getDataBtnWidget();
    addControl(controls, "filetab", tabs->tab(0));
    addControl(controls, "webtab", tabs->tab(2));
    addTileMenu(controls, window);
    return controls;
}

// Whether the three bars and the board's full-screen button, each at its
// whole width, fit the board's width side by side.
bool barsFitBoard(IxoMeeting* window, QWidget* board)
{
    int whole = 0;
    for (QToolBar* bar : boardBars(window))
        if (shown(bar))
            whole += bar->sizeHint().width();
    if (QPushButton* button = boardFullScreenButton(board))
        whole += button->width();
    return whole <= board->width();
}

// The tools of a bar that the bar left out for want of room: a tool
// hidden on purpose hides its entry in the bar too.
int toolsOutOfSight(QToolBar* bar)
{
    int count = 0;
    for (QAction* action : bar->actions()) {
        QWidget* tool = action->isVisible() ? bar->widgetForAction(action) : nullptr;
        if (qobject_cast<QAbstractButton*>(tool) && tool->isHidden())
            ++count;
    }
    return count;
}

// The shown menus, with the entries that can be chosen.
QJsonArray menus()
{
    QJsonArray list;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (!shown(menu))
            continue;
        int entries = 0;
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                ++entries;
        QJsonArray entry = place(menu);
        entry.append(entries);
        list.append(entry);
    }
    return list;
}

void addBars(QJsonObject& scene, IxoMeeting* window)
{
    QJsonArray bars;
    QJsonArray buttons;
    QJsonArray overflow;
    for (QToolBar* bar : boardBars(window)) {
        if (!shown(bar) || !shown(bar->window()))
            continue;
        QJsonArray entry = place(bar);
        entry.prepend(QStringLiteral("bar"));
        bars.append(entry);
        for (QWidget* child : bar->findChildren<QWidget*>()) {
            if (!shown(child) || !(qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child)))
                continue;
            if (child->objectName() == QLatin1String("qt_toolbar_ext_button")) {
                QJsonArray more = place(child);
                more.append(child->isEnabled());
                more.append(toolsOutOfSight(bar));
                overflow.append(more);
            } else {
                buttons.append(place(child));
            }
        }
    }
    if (dockfullwidget* bar = window->getFullScreenBar(); bar && shown(bar->holder())) {
        QJsonArray entry = place(bar->holder());
        entry.prepend(QStringLiteral("holder"));
        bars.append(entry);
    }
    scene.insert(QStringLiteral("bars"), bars);
    scene.insert(QStringLiteral("barbuttons"), buttons);
    scene.insert(QStringLiteral("overflow"), overflow);
}

void reportScene(IxoMeeting* window, void (*say)(const QString&))
{
    QJsonObject scene;
    scene.insert(QStringLiteral("windows"), windows(window));
    scene.insert(QStringLiteral("maximised"), window->isMaximized());
    scene.insert(QStringLiteral("controls"), controls(window));
    // The board takes its data area, where its bars belong.
    QWidget* board = window->getDataAreaWidget()->getCurrentWidget();
    if (shown(board) && shown(board->window())) {
        scene.insert(QStringLiteral("board"), place(window->getDataAreaWidget()));
        scene.insert(QStringLiteral("barsfit"), barsFitBoard(window, board));
    }
    scene.insert(QStringLiteral("tiles"), tilePlaces(window));
    scene.insert(QStringLiteral("menus"), menus());
    addBars(scene, window);
    scene.insert(QStringLiteral("xerrors"), xErrorCount());
    // The window's own records, for a check that a reset left none on.
    bool tileFull = false;
    for (uservideowidget* tile : tiles(window))
        tileFull = tileFull || tile->isFullScreen();
    scene.insert(QStringLiteral("fullflags"),
                 QJsonArray{window->isFullScreen(), window->getVideoAreaWidget()->isFullScreen(),
                            window->getDataAreaWidget()->isFullScreen(), tileFull, window->isDockWidgetVisible()});
    say(QStringLiteral("scene ") + QString::fromUtf8(QJsonDocument(scene).toJson(QJsonDocument::Compact)));
}

void closePopUps(IxoMeeting* window)
{
    while (QWidget* popUp = QApplication::activePopupWidget())
        popUp->close();
    for (uservideowidget* tile : tiles(window))
        if (QMenu* menu = tile->contextMenu())
            menu->close();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<LayoutWidget*>(top))
            top->hide();
}

// Every full screen and the share left through the window's own ways out.
void leaveEverything(IxoMeeting* window)
{
    videoareawidget* videos = window->getVideoAreaWidget();
    dataareawidget* data = window->getDataAreaWidget();
    if (window->isDockWidgetVisible())
        window->stopAppShare();
    if (window->isOwnWebShare())
        window->stopWebShare();
    // As Esc does: the tile keeps its own record of its full screen.
    if (uservideowidget* tile = videos->fullScreenVideo())
        tile->fullScreen();
    if (videos->isFullScreen())
        videos->fullScreenClicked(false);
    if (data->isFullScreen())
        data->fullScreenClicked(false);
    if (window->isFullScreen())
        window->onIxoFullScreen(false);
    if (dockfullwidget* bar = window->getFullScreenBar())
        bar->hide();
}

void reset(IxoMeeting* window, int layout, void (*say)(const QString&))
{
    closePopUps(window);
    leaveEverything(window);
    window->show();
    window->showNormal();
    // A window manager puts back its own normal place when the window stops
    // being maximised: the place is set once it has.
    whenTrue(window, kOtherProcessPatienceMs, [window] { return !window->isMaximized(); },
             [window, layout, say](bool) {
                 window->setGeometry(kResetPlace);
                 window->slotOnLayoutChange(layout);
                 // The board, not another view, in the data area.
                 emit window->getDataAreaWidget()->syncTabCurSel(0);
                 whenTrue(window, kOtherProcessPatienceMs,
                          [window] {
                              return window->isVisible() && !window->isMaximized()
                                     && window->geometry() == kResetPlace;
                          },
                          [say](bool placed) { say(placed ? QStringLiteral("reset done") : QStringLiteral("reset stuck")); });
             });
}

} // namespace

bool sceneCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&))
{
    if (line == QLatin1String("scene")) {
        reportScene(window, say);
    } else if (line.startsWith(QLatin1String("reset "))) {
        reset(window, line.mid(6).toInt(), say);
    } else {
        return false;
    }
    return true;
}
