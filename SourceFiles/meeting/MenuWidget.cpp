#include "MenuWidget.h"

#include "meeting/BoardBarsPlacement.h"

#include <QEvent>
#include <QMouseEvent>

MenuWidget::MenuWidget()
    : TLWidget(nullptr, TLWidgetStyle(QColor(47, 54, 67)))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void MenuWidget::setSlot(int slot, QWidget* widget)
{
    if (slot < 0 || slot > 2)
        return;
    m_slots[slot] = widget;
    if (widget)
        widget->setParent(this);
}

QWidget* MenuWidget::slotWidget(int slot) const
{
    return slot >= 0 && slot <= 2 ? m_slots[slot].data() : nullptr;
}

// A widget given back to its owner stays in its slot until another takes
// its place; it is no longer the holder's to lay out.
QVector<QWidget*> MenuWidget::present() const
{
    QVector<QWidget*> widgets;
    for (const QPointer<QWidget>& widget : m_slots) {
        if (widget && widget->parentWidget() == this)
            widgets << widget;
    }
    return widgets;
}

bool MenuWidget::carriesWidgets() const
{
    return !present().isEmpty();
}

void MenuWidget::relayout()
{
    int height = 0;
    int width = 2;
    for (QWidget* widget : present()) {
        if (height == 0)
            height = widget->height();
        width += widget->width();
    }
    resize(width, height);
    resizeEvent(nullptr);
}

void MenuWidget::fitInto(const QRect& room)
{
    m_room = room;
    if (room.isEmpty())
        return;
    const QVector<QWidget*> widgets = present();
    QVector<int> wanted;
    QVector<int> least;
    for (QWidget* widget : widgets) {
        // A bar squeezed into the board's bar row asks for its whole width
        // here; a widget without a wish keeps the width it has.
        const QSize hint = widget->sizeHint();
        const QSize minimum = widget->minimumSizeHint();
        wanted << (hint.isValid() ? hint.width() : widget->width());
        least << (minimum.isValid() ? minimum.width() : wanted.last());
    }
    // The holder keeps a pixel free at either end.
    const QVector<int> widths = BoardBarsPlacement::barWidths(wanted, least, room.width() - 2);
    for (int i = 0; i < widgets.size(); ++i)
        widgets[i]->resize(widths[i], widgets[i]->height());
    relayout();
    move(BoardBarsPlacement::keepInside(size(), pos(), room));
}

bool MenuWidget::event(QEvent* event)
{
    // A bar asks for another width when its tools change.
    if (event->type() == QEvent::LayoutRequest && !m_room.isEmpty())
        fitInto(m_room);
    return TLWidget::event(event);
}

void MenuWidget::resizeEvent(QResizeEvent*)
{
    int x = 1;
    for (QWidget* widget : present()) {
        widget->move(x, 0);
        widget->show();
        x += widget->width();
    }
}

void MenuWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressPosition = pos();
    m_pressCursor = event->globalPos();
    m_dragging = true;
}

void MenuWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(m_pressPosition + (event->globalPos() - m_pressCursor));
}

void MenuWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}
