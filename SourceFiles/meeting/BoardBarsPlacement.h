#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// Where the board's bars go while they float over a full screen: the room
// the board leaves them, how wide each bar may be in it, and where the
// holder that carries them lies.
namespace BoardBarsPlacement {

// The part of the screen the board shows in; the whole screen when the
// board is not shown (it is about to cover the screen).
QRect boardRoom(const QRect& board, const QRect& screen);

// The widths of bars laid side by side in room pixels: each as wide as it
// wants while all fit; else the last bars give way first, none below its
// least width.
QVector<int> barWidths(const QVector<int>& wanted, const QVector<int>& least, int room);

// A box of that size at at, moved as little as needed to lie within room;
// one wider or higher than room keeps room's left or top edge.
QPoint keepInside(const QSize& size, const QPoint& at, const QRect& room);

} // namespace BoardBarsPlacement
