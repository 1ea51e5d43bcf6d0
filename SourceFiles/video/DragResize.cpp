/*
 * Computes zones, cursors and new geometries for dragging; it keeps no state, so the caller
 * remembers zone and press position between mouse events.
 */
#include "DragResize.h"

namespace {

constexpr int kBand = 10;

} // namespace

int DragResize::zoneAt(const QPoint& p, const QSize& size)
{
    const bool left = p.x() <= kBand;
    const bool right = p.x() >= size.width() - kBand;
    const bool top = p.y() <= kBand;
    const bool bottom = p.y() >= size.height() - kBand;
    // Corners come before edges, because a corner point also meets both edge conditions. In a
    // widget 100 pixels wide, x from 0 to 10 is left and from 90 on is right.
    if (top && left)
        return TopLeft;
    if (bottom && right)
        return BottomRight;
    if (bottom && left)
        return BottomLeft;
    if (top && right)
        return TopRight;
    if (left)
        return LeftEdge;
    if (right)
        return RightEdge;
    if (top)
        return TopEdge;
    if (bottom)
        return BottomEdge;
    return Inside;
}

Qt::CursorShape DragResize::cursorFor(int zone)
{
    switch (zone) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case BottomLeft:
    case TopRight:
        return Qt::SizeBDiagCursor;
    case LeftEdge:
    case RightEdge:
        return Qt::SizeHorCursor;
    case TopEdge:
    case BottomEdge:
        return Qt::SizeVerCursor;
    default:
        return Qt::ArrowCursor;
    }
}

QRect DragResize::dragged(const QRect& current, int zone, const QPoint& q, const QSize& minimum,
                          const QPoint& pressPos, const QPoint& travel)
{
    // pressPos serves as the widget's top-left corner at the time of the press, not as the mouse
    // position.
    if (zone == Inside)
        return QRect(pressPos + travel, current.size());
    QRect g = current;
    const bool left = zone == TopLeft || zone == BottomLeft || zone == LeftEdge;
    const bool right = zone == BottomRight || zone == TopRight || zone == RightEdge;
    const bool top = zone == TopLeft || zone == TopRight || zone == TopEdge;
    const bool bottom = zone == BottomRight || zone == BottomLeft || zone == BottomEdge;
    // With left 100 and width 200, right() is 299. A cursor at 150 leaves 149, which is more than
    // a minimum of 100, so the left edge moves and the width becomes 150.
    if (left && g.right() - q.x() > minimum.width())
        g.setLeft(q.x());
    if (top && g.bottom() - q.y() > minimum.height())
        g.setTop(q.y());
    if (right)
        g.setRight(q.x() - 1);
    if (bottom)
        g.setBottom(q.y() - 1);
    return g;
}
