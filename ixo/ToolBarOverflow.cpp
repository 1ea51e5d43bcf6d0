#include "ToolBarOverflow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QToolButton* extensionButton(const QToolBar* bar)
{
    return bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
}

} // namespace

ToolBarOverflow::ToolBarOverflow(QToolBar* bar)
    : QObject(bar), m_bar(bar)
{
}

void ToolBarOverflow::attach(QToolBar* bar)
{
    QToolButton* extension = extensionButton(bar);
    if (!extension || bar->findChild<ToolBarOverflow*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    extension->installEventFilter(new ToolBarOverflow(bar));
}

QList<QAbstractButton*> ToolBarOverflow::hiddenButtons(const QToolBar* bar)
{
    QList<QAbstractButton*> hidden;
    for (QAction* action : bar->actions()) {
        // A tool hidden on purpose hides its action too; the bar hides only
        // the widget of one that does not fit.
        if (!qobject_cast<QWidgetAction*>(action) || !action->isVisible())
            continue;
        auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action));
        if (button && button->isHidden())
            hidden << button;
    }
    return hidden;
}

void ToolBarOverflow::fillMenu(const QToolBar* bar, QMenu* menu)
{
    menu->clear();
    for (QAbstractButton* button : hiddenButtons(bar)) {
        auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->menu()) {
            // A group of tools: its choices, as its own button offers them.
            menu->addActions(tool->menu()->actions());
        } else if (tool && tool->defaultAction()) {
            menu->addAction(tool->defaultAction());
        } else {
            const QString text = button->toolTip().isEmpty() ? button->text() : button->toolTip();
            QAction* entry = menu->addAction(button->icon(), text);
            connect(entry, &QAction::triggered, button, &QAbstractButton::click);
        }
    }
}

bool ToolBarOverflow::eventFilter(QObject* watched, QEvent* event)
{
    // The button opens its menu on the press: the entries go in first.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
        if (QMenu* menu = static_cast<QToolButton*>(watched)->menu())
            fillMenu(m_bar, menu);
    }
    return QObject::eventFilter(watched, event);
}
