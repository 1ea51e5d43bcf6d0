#include "ToolBarOverflow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QToolButton* extensionButton(const QToolBar* bar)
{
    return bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
}

QString nameOf(const QWidget* tool)
{
    if (!tool->toolTip().isEmpty())
        return tool->toolTip();
    const auto* button = qobject_cast<const QAbstractButton*>(tool);
    return button ? button->text() : QString();
}

void addButton(QMenu* menu, QAbstractButton* button)
{
    auto* tool = qobject_cast<QToolButton*>(button);
    if (tool && tool->menu()) {
        // A group of tools: its choices, as its own button offers them.
        menu->addActions(tool->menu()->actions());
    } else if (tool && tool->defaultAction()) {
        menu->addAction(tool->defaultAction());
    } else {
        QAction* entry = menu->addAction(button->icon(), nameOf(button));
        QObject::connect(entry, &QAction::triggered, button, &QAbstractButton::click);
    }
}

// The box's choices, the current one checked; a choice does what choosing
// it in the box does.
void addBox(QMenu* menu, QComboBox* box)
{
    QMenu* choices = menu->addMenu(nameOf(box));
    for (int i = 0; i < box->count(); ++i) {
        QAction* entry = choices->addAction(box->itemText(i));
        entry->setCheckable(true);
        entry->setChecked(i == box->currentIndex());
        QObject::connect(entry, &QAction::triggered, box, [box, i] {
            box->setCurrentIndex(i);
            emit box->activated(i);
            emit box->textActivated(box->itemText(i));
        });
    }
}

// The style draws its "››" dark and bare, which vanishes on the board's dark
// bar: it gets the look of the bars' choice boxes, white on blue, which
// stands out on the dark bar and on the light one alike.
void giveLook(QToolButton* extension)
{
    const QSize size(8, 10);
    QPixmap marks(size);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    for (qreal x : {1.0, 4.5})
        painter.drawPolyline(QPolygonF({QPointF(x, 1.5), QPointF(x + 2.5, 5.0), QPointF(x, 8.5)}));
    painter.end();
    extension->setIcon(QIcon(marks));
    extension->setIconSize(size);
    extension->setStyleSheet(QStringLiteral("QToolButton{background-color:rgb(67,98,132);"
                                            "border:1px solid rgb(255,255,255);border-radius:3px;}"));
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
    auto* overflow = new ToolBarOverflow(bar);
    extension->installEventFilter(overflow);
    extension->setEnabled(true);
    giveLook(extension);
}

// Showing the button lays the bar out, which may hide the button again
// from within that show; Qt then keeps drawing a button it takes for
// hidden, over the bar's last tool, and shows it no more when it is needed.
void ToolBarOverflow::settleButton()
{
    m_settlePending = false;
    QToolButton* extension = extensionButton(m_bar);
    if (!extension || !extension->isVisible() || !extension->isHidden())
        return;
    extension->setAttribute(Qt::WA_WState_Hidden, false);
    extension->hide();
}

QList<QWidget*> ToolBarOverflow::hiddenTools(const QToolBar* bar)
{
    QList<QWidget*> hidden;
    for (QAction* action : bar->actions()) {
        // A tool hidden on purpose hides its action too; the bar hides only
        // the widget of one that does not fit.
        if (!qobject_cast<QWidgetAction*>(action) || !action->isVisible())
            continue;
        QWidget* tool = bar->widgetForAction(action);
        if (!tool || !tool->isHidden() || nameOf(tool).isEmpty())
            continue;
        if (qobject_cast<QAbstractButton*>(tool) || qobject_cast<QComboBox*>(tool))
            hidden << tool;
    }
    return hidden;
}

void ToolBarOverflow::fillMenu(const QToolBar* bar, QMenu* menu)
{
    menu->clear();
    // The choice boxes' submenus of the last opening.
    qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    for (QWidget* tool : hiddenTools(bar)) {
        if (auto* button = qobject_cast<QAbstractButton*>(tool))
            addButton(menu, button);
        else if (auto* box = qobject_cast<QComboBox*>(tool))
            addBox(menu, box);
    }
}

bool ToolBarOverflow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide) {
        if (!m_settlePending) {
            m_settlePending = true;
            QMetaObject::invokeMethod(this, &ToolBarOverflow::settleButton, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
    // Only the button is watched, but it is still sent events while it is
    // destroyed, when it is a QToolButton no more.
    auto* extension = qobject_cast<QToolButton*>(watched);
    if (!extension)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::EnabledChange && !extension->isEnabled()) {
        // The bar disables the button whenever it hides widgets only, which
        // is all our bars hold: the menu below offers them.
        extension->setEnabled(true);
    } else if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
        // The button opens its menu on the press: the entries go in first;
        // with none, no empty menu opens.
        if (QMenu* menu = extension->menu()) {
            fillMenu(m_bar, menu);
            if (menu->isEmpty())
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
