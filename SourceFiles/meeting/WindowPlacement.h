#pragma once

#include <QRect>
#include <QSize>

// Where the meeting window may stand on a screen. Its own controls (close,
// minimise, the title bar's buttons) are the only way to handle a frameless
// window, so its title bar must lie on the part of the screen that the
// desktop leaves free, whatever the screen's size.
namespace WindowPlacement {

// The window's smallest size on a screen with that much free room: its own
// minimum where the screen has room for it, else no more than the room.
QSize minimumSize(const QSize& own, const QSize& room);

// The window's frame moved onto the free room, and made no larger than it:
// unchanged when it lies there already.
QRect fitted(const QRect& frame, const QRect& room);

// The window's frame centred in the free room, then fitted to it.
QRect centred(const QSize& size, const QRect& room);

// True when the window's top rows, its title bar, lie wholly in the room.
bool titleBarInside(const QRect& frame, int titleHeight, const QRect& room);

} // namespace WindowPlacement
