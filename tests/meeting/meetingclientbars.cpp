/*
 * Answers one-line commands about the whiteboard's bars, the full screen bar's holder and the
 * window's width. barsCommand() picks one handler by the line's text and returns false for a line
 * it does not know, so that runCommand() goes on to the next set of commands. Handlers answer
 * through say: "popup" and "width" from a callback once a wait ends, the others before they
 * return. "overflow" also starts the watching behind the "used" lines, so it has to come before
 * the clicks a test wants reported.
 */
#include "meetingclientbars.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include "QDrawFrame.h"
#include "WbTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MenuWidget.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockfullwidget.h"
#include "meetingclientscreen.h"
#include "tlui/tlbutton.h"

namespace {

QDrawFrame* boardFrame(IxoMeeting* window)
{
    // The cast is unchecked: it relies on the data area's board being a QDrawFrame.
    return static_cast<QDrawFrame*>(window->getDataAreaWidget()->getWhiteBroad());
}

QRect placeOnScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString nameOf(const QWidget* tool)
{
    const auto* button = qobject_cast<const QAbstractButton*>(tool);
    // The && binds before the ?:, so the button's text stands in only when the tool tip is empty.
    // A combo box without a tool tip gets an empty name, which reportOverflow() leaves out.
    return tool->toolTip().isEmpty() && button ? button->text() : tool->toolTip();
}

// Says "used NAME" whenever the tool does what it is for, by whatever way
// it is reached; once per tool.
void watchTool(QWidget* tool, void (*say)(const QString&))
{
    // Kept across calls, so that a second "overflow" does not connect a tool again and double its
    // "used" lines.
    static QSet<QObject*> watched;
    if (watched.contains(tool))
        return;
    watched.insert(tool);
    const QString name = nameOf(tool);
    auto used = [say, name] { say(QStringLiteral("used ") + name); };
    auto* toolButton = qobject_cast<QToolButton*>(tool);
    // Checked first, because choosing an entry is the use of such a tool; its own click is not
    // reported. The entries are those the menu holds now.
    if (toolButton && toolButton->menu()) {
        for (QAction* action : toolButton->menu()->actions())
            QObject::connect(action, &QAction::triggered, tool, [say, action] {
                say(QStringLiteral("used ") + action->text());
            });
    } else if (toolButton && toolButton->defaultAction()) {
        // The action fires for the button and for its entry in an overflow menu alike, where
        // clicked would miss the latter.
        QObject::connect(toolButton->defaultAction(), &QAction::triggered, tool, used);
    } else if (auto* button = qobject_cast<QAbstractButton*>(tool)) {
        QObject::connect(button, &QAbstractButton::clicked, tool, used);
    } else if (auto* box = qobject_cast<QComboBox*>(tool)) {
        // Emitted for a user's choice only, not when the program sets the index.
        QObject::connect(box, &QComboBox::textActivated, tool, used);
    }
}

void reportOverflow(IxoMeeting* window, void (*say)(const QString&))
{
    QDrawFrame* frame = boardFrame(window);
    const std::pair<const char*, QToolBar*> bars[] = {
        {"tools", frame->toolBar()}, {"props", frame->propertiesBar()}, {"pages", frame->pageBar()}};
    QStringList shown;
    for (const auto& bar : bars) {
        // The name Qt gives the button that a tool bar shows when its tools do not fit.
        auto* extension =
            bar.second->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
        if (!extension || !extension->isVisible())
            continue;
        QStringList names;
        for (QAction* action : bar.second->actions()) {
            // A tool the bar has no room for: its widget hidden, though the
            // tool is not.
            QWidget* tool = action->isVisible() ? bar.second->widgetForAction(action) : nullptr;
            // isHidden() is the tool's own state, where !isVisible() would also hold for tools in
            // a hidden window. The type test drops separators, which have widgets too.
            if (!tool || !tool->isHidden() || nameOf(tool).isEmpty()
                || !(qobject_cast<QAbstractButton*>(tool) || qobject_cast<QComboBox*>(tool)))
                continue;
            names << nameOf(tool);
            watchTool(tool, say);
        }
        const QPoint at = extension->mapToGlobal(extension->rect().center());
        // With the button's centre at 812,40 and Line and Text left out, the tool bar gives
        // "tools@812,40=Line|Text".
        shown << QStringLiteral("%1@%2,%3=%4").arg(QLatin1String(bar.first)).arg(at.x()).arg(at.y()).arg(
            names.join(QLatin1Char('|')));
    }
    say(QStringLiteral("overflow ") + (shown.isEmpty() ? QStringLiteral("none") : shown.join(QLatin1Char(';'))));
}

// The menu a click through the X server opened; the click may still be on
// its way.
void reportPopup(IxoMeeting* window, void (*say)(const QString&))
{
    whenTrue(window, kOtherProcessPatienceMs, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
             [say](bool opened) {
                 // Looked up afresh, as the condition hands on no pointer; without a menu the
                 // answer is "popup none".
                 auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                 if (!opened || !menu) {
                     say(QStringLiteral("popup none"));
                     return;
                 }
                 QStringList entries;
                 for (QAction* action : menu->actions()) {
                     if (action->isSeparator() || !action->isVisible())
                         continue;
                     // actionGeometry() is in the menu's own coordinates; the test needs a screen
                     // point to click.
                     const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
                     entries << QStringLiteral("%1@%2,%3").arg(action->text()).arg(at.x()).arg(at.y());
                 }
                 say(QStringLiteral("popup ") + entries.join(QLatin1Char('|')));
             });
}

void chooseThePen(IxoMeeting* window, void (*say)(const QString&))
{
    // Found by its text in the loaded language, so the texts must be loaded first.
    const QString pen = WbTexts::text(QStringLiteral("lng_E_Pointer"));
    for (QAction* action : boardFrame(window)->findChildren<QAction*>())
        if (action->text() == pen)
            action->trigger();
    say(QStringLiteral("pentool done"));
}

void reportHolder(IxoMeeting* window, void (*say)(const QString&))
{
    dockfullwidget* bar = window->getFullScreenBar();
    MenuWidget* holder = bar ? bar->holder() : nullptr;
    dataareawidget* area = window->getDataAreaWidget();
    // winId() would create a native window for a widget without one, so only a visible holder is
    // asked.
    const QString shown = holder && holder->isVisible() ? QString::number(holder->winId()) : QStringLiteral("hidden");
    say(QStringLiteral("holder %1 %2").arg(shown, area->isVisible() ? rectText(placeOnScreen(area)) : QStringLiteral("hidden")));
}

void reportPageButtons(IxoMeeting* window, void (*say)(const QString&))
{
    TLButton* own = window->getDataAreaWidget()->fullScreenButton();
    QStringList buttons;
    for (QAbstractButton* button : boardFrame(window)->pageBar()->findChildren<QAbstractButton*>()) {
        // The tool tip is the key in the answer, as in "Next=40,600,20,20", so buttons without one
        // are left out.
        if (button->isVisible() && !button->toolTip().isEmpty())
            buttons << button->toolTip() + QLatin1Char('=') + rectText(placeOnScreen(button));
    }
    say(QStringLiteral("pagebuttons %1 %2")
            .arg(own->isVisible() ? rectText(placeOnScreen(own)) : QStringLiteral("hidden"), buttons.join(QLatin1Char(';'))));
}

void setWidth(IxoMeeting* window, int width, void (*say)(const QString&))
{
    // Leaves the maximised or full screen state first, in which a window manager may not honour
    // the new size.
    window->showNormal();
    window->resize(width, window->minimumHeight());
    // The answer gives the width reached, not the one asked for: with a minimum width of 1000,
    // "width 800" stays at 1000 and is answered so after the wait.
    whenTrue(window, kOtherProcessPatienceMs, [window, width] { return window->width() == width; },
             [window, say](bool) {
                 say(QStringLiteral("width %1 %2").arg(window->width()).arg(window->getDataAreaWidget()->width()));
             });
}

} // namespace

bool barsCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&))
{
    if (line == QLatin1String("overflow"))
        reportOverflow(window, say);
    else if (line == QLatin1String("popup"))
        reportPopup(window, say);
    else if (line == QLatin1String("pentool"))
        chooseThePen(window, say);
    else if (line == QLatin1String("holder"))
        reportHolder(window, say);
    else if (line == QLatin1String("pagebuttons"))
        reportPageButtons(window, say);
    else if (line.startsWith(QLatin1String("width ")))
        setWidth(window, line.mid(6).toInt(), say);
    else
        return false;
    // Means the command was known; its answer may still be on the way.
    return true;
}
