#include "MenuWidget.h"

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

// The slot's widget while it is still held here: the data area takes its
// bars back without telling the holder, and places them itself.
QWidget* MenuWidget::carried(int slot) const
{
    QWidget* widget = m_slots[slot].data();
    return widget && widget->parentWidget() == this ? widget : nullptr;
}

bool MenuWidget::carriesWidgets() const
{
    return carried(0) || carried(1) || carried(2);
}

void MenuWidget::relayout()
{
    int height = 0;
    int width = 2;
    for (int slot = 0; slot < 3; ++slot) {
        QWidget* widget = carried(slot);
        if (!widget)
            continue;
        if (height == 0)
            height = widget->height();
        width += widget->width();
    }
    resize(width, height);
    resizeEvent(nullptr);
}

void MenuWidget::resizeEvent(QResizeEvent*)
{
    int x = 1;
    for (int slot = 0; slot < 3; ++slot) {
        QWidget* widget = carried(slot);
        if (!widget)
            continue;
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
