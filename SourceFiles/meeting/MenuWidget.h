#pragma once

#include "tlui/tlwidget.h"

#include <QPointer>

// The full-screen bar's floating holder: up to three widgets of the data
// area side by side in a borderless window that stays on top and can be
// dragged anywhere. It holds the widgets but does not own them.
class MenuWidget : public TLWidget
{
    Q_OBJECT

public:
    MenuWidget();

    // Slot 0, 1 or 2; the widget becomes the holder's child.
    void setSlot(int slot, QWidget* widget);
    QWidget* slotWidget(int slot) const;
    // Whether a widget put into a slot is still held here.
    bool carriesWidgets() const;
    // Lays the present widgets out and sizes the holder to them.
    void relayout();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* carried(int slot) const;

    QPointer<QWidget> m_slots[3];
    bool m_dragging = false;
    QPoint m_pressPosition;
    QPoint m_pressCursor;
};
