// What the X server itself says about the test's windows, read on a
// connection of our own, so that neither Qt's idea of a window's place nor
// its stacking gets in the way of the check.

#pragma once

#include <QPoint>
#include <QRect>
#include <QVector>

#include <xcb/xcb.h>

class QWidget;

namespace XServerQueries {

// The top-level windows from bottom to top.
QVector<xcb_window_t> stackingOrder();

// Where the X server has the widget's top left corner on the screen;
// (-1, -1) when it cannot tell.
QPoint placeOnScreen(QWidget* widget);

// Where the X server has that window on the screen; empty when it cannot
// tell.
QRect windowOnScreen(xcb_window_t window);

// True once a window manager announces itself on the root window.
bool windowManagerRunning();

// True when both windows are known and the first is above the second.
bool isAbove(QWidget* upper, QWidget* lower);

// For windows of another process, by their X id (a client reports its
// windows' ids): where the window is on the root window, an empty
// rectangle when the server does not know it; and whether it can be seen,
// itself and every window it lies in being mapped.
QRect windowArea(xcb_window_t window);
bool isViewable(xcb_window_t window);
// True when the X server has the window inside the other one, as a child
// or deeper: a native child window that a window manager took for a window
// of its own lies in the manager's frame instead.
bool liesIn(xcb_window_t window, xcb_window_t ancestor);

// The root window's area as it is now (RandR changes it as outputs are
// switched on and off).
QRect rootArea();

} // namespace XServerQueries
