/*
 * Turns mouse drags on a strip into geometry changes of two widget groups. A press stores its
 * position along the drag axis, and each move computes a delta that moveAllowed() accepts or
 * refuses as a whole. moveBy() then resizes both groups and shifts the strip by the same delta.
 * Both groups have to be set first, since dragging does nothing while either is empty.
 */
#include "splittercontrol.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

#include <cstdarg>

namespace {

const int kHorizontal = 1;

QVector<QWidget*> collect(QWidget* first, va_list args)
{
    QVector<QWidget*> widgets;
    // The arguments carry no count, so a call without the closing null pointer would read past
    // them. A null first argument gives an empty group.
    for (QWidget* w = first; w; w = va_arg(args, QWidget*))
        widgets.append(w);
    return widgets;
}

} // namespace

SplitterControl::SplitterControl(int orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation)
{
    setCursor(orientation == kHorizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void SplitterControl::setFirstWidgets(QWidget* first, ...)
{
    va_list args;
    va_start(args, first);
    m_first = collect(first, args);
    va_end(args);
}

void SplitterControl::setSecondWidgets(QWidget* first, ...)
{
    va_list args;
    va_start(args, first);
    m_second = collect(first, args);
    va_end(args);
}

int SplitterControl::along(const QPoint& pos) const
{
    return m_orientation == kHorizontal ? pos.x() : pos.y();
}

int SplitterControl::extent(const QWidget* widget) const
{
    return m_orientation == kHorizontal ? widget->width() : widget->height();
}

void SplitterControl::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_pressPos = along(event->pos());
}

void SplitterControl::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

void SplitterControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    // Positions are relative to the strip, which moves along with the drag, so m_pressPos stays
    // valid. A press at 3 and a move to 10 give a delta of 7; once the strip has moved by 7, the
    // pointer is at 3 again.
    const int delta = along(event->pos()) - m_pressPos;
    if (!moveAllowed(delta))
        return;
    QMessageLogger("SourceFiles\\gui\\splittercontrol", 55, Q_FUNC_INFO).debug() << "delta = "
                                                                                  << delta;
    moveBy(delta);
}

bool SplitterControl::moveAllowed(int delta) const
{
    if (m_first.isEmpty() || m_second.isEmpty() || delta == 0)
        return false;
    // A step that would squeeze a lead widget to its minimum is refused as a
    // whole rather than clamped, so the strip never overshoots a neighbour.
    if (delta < 0)
        return extent(m_first.first()) + delta > m_minFirst;
    // Only the group that shrinks is tested, and the minimum itself is refused. With a minimum of
    // 0 and a lead 100 px wide, a delta of 99 passes and 100 does not.
    return extent(m_second.first()) - delta > m_minSecond;
}

void SplitterControl::moveBy(int delta)
{
    const bool horizontal = m_orientation == kHorizontal;
    // The first group's trailing edge and the second group's leading edge
    // both move by delta.
    for (QWidget* w : qAsConst(m_first))
        growWidgetOnSide(w, horizontal ? 1 : 3, delta);
    // The sign is reversed because this group loses what the first gains: for a delta of 7 the
    // left edge grows by -7, which moves it 7 px to the right.
    for (QWidget* w : qAsConst(m_second))
        growWidgetOnSide(w, horizontal ? 2 : 4, -delta);
    move(horizontal ? pos() + QPoint(delta, 0) : pos() + QPoint(0, delta));
}

void SplitterControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(64, 93, 127));
}

QRect growRectOnSide(const QRect& rect, int side, int amount)
{
    // Each case moves one edge and leaves the opposite one in place, so the size changes with it;
    // a negative amount shrinks the rectangle.
    QRect r = rect;
    switch (side) {
    case 1:
        r.setRight(r.right() + amount);
        break;
    case 2:
        r.setLeft(r.left() - amount);
        break;
    case 3:
        r.setBottom(r.bottom() + amount);
        break;
    case 4:
        r.setTop(r.top() - amount);
        break;
    default:
        break;
    }
    return r;
}

void growWidgetOnSide(QWidget* widget, int side, int amount)
{
    if (widget)
        widget->setGeometry(growRectOnSide(widget->geometry(), side, amount));
}
