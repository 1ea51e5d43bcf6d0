#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// Moving and resizing a child widget by the mouse inside its parent, as the
// small tiles of video in video and the video masks do: a 10-pixel band
// along each edge resizes, the inside moves.
class DragResize
{
public:
    enum Zone { Inside = 0, TopLeft, BottomRight, BottomLeft, TopRight, LeftEdge, RightEdge, TopEdge, BottomEdge };

    // Zone under pos (in the widget) for a widget of that size.
    static int zoneAt(const QPoint& pos, const QSize& size);
    static Qt::CursorShape cursorFor(int zone);

    // New geometry of a widget at current (in its parent) after the mouse
    // went to cursor (in the parent): the edges of the zone follow the
    // cursor, right and bottom edges to the pixel before it; a left or top
    // edge moves only while the rest stays wider or taller than minimum. The
    // inside moves the whole widget by the cursor's travel since the press.
    static QRect dragged(const QRect& current, int zone, const QPoint& cursor, const QSize& minimum,
                         const QPoint& pressPos, const QPoint& travel);
};
