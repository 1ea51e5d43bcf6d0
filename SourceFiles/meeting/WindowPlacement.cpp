/*
 * Keeps a window's frame within the free part of a screen. fitted shrinks the frame first and then
 * shifts it, and centred ends in fitted. An empty room counts as unknown and changes nothing.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// The start of a span of that length moved into [low, low + room).
int clampedStart(int start, int length, int low, int room)
{
    // The outer max lets the low edge win. In a room from 0 to 1920, a span of 800 starting at
    // 1500 moves to 1120.
    return std::max(low, std::min(start, low + room - length));
}

} // namespace

QSize minimumSize(const QSize& own, const QSize& room)
{
    if (room.isEmpty())
        return own;
    return own.boundedTo(room);
}

QRect fitted(const QRect& frame, const QRect& room)
{
    if (room.isEmpty())
        return frame;
    const QSize size = frame.size().boundedTo(room.size());
    return QRect(QPoint(clampedStart(frame.x(), size.width(), room.x(), room.width()),
                        clampedStart(frame.y(), size.height(), room.y(), room.height())),
                 size);
}

QRect centred(const QSize& size, const QRect& room)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(room.center());
    return fitted(frame, room);
}

bool titleBarInside(const QRect& frame, int titleHeight, const QRect& room)
{
    return room.contains(QRect(frame.topLeft(), QSize(frame.width(), std::max(1, titleHeight))));
}

} // namespace WindowPlacement
