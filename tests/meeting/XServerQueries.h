// What the X server itself says about the test's windows, read on a
// connection of our own, so that neither Qt's idea of a window's place nor
// its stacking gets in the way of the check.

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <xcb/xcb.h>

class QWidget;

namespace XServerQueries {

// Runs xdotool, which acts on the X server as a user's pointer and keys do;
// true when it ran through and succeeded.
bool xdotool(const QStringList& arguments);

// The top-level windows from bottom to top.
QVector<xcb_window_t> stackingOrder();

// A top-level window as the X server has it: the window the root holds (a
// window manager's frame, or the program's own window without one) and the
// program's window inside it, which names its process; places in the root's
// pixels.
struct TopLevel
{
    xcb_window_t outer = 0;
    xcb_window_t inner = 0; // 0 when no window in it names a process
    QRect outerRect;
    QRect innerRect;
    uint pid = 0;
    bool viewable = false;
};

// Every top-level window from bottom to top.
QVector<TopLevel> topLevels();

// Where the X server has the widget's top left corner on the screen;
// (-1, -1) when it cannot tell.
QPoint placeOnScreen(QWidget* widget);

// True once a window manager announces itself on the root window.
bool windowManagerRunning();

// True when both windows are known and the first is above the second (a
// window manager's frames stand for the windows in them).
bool isAbove(QWidget* upper, QWidget* lower);

// A window the X server shows (mapped, and its frame too under a window
// manager), with its place on the screen.
struct ShownWindow
{
    xcb_window_t id = 0;
    QRect place;
    bool overrideRedirect = false;
};

// The windows shown that belong to the process pid (by _NET_WM_PID) or are
// among known: the root window's children, and their children where a
// window manager framed them.
QVector<ShownWindow> shownWindowsOf(qint64 pid, const QSet<xcb_window_t>& known);

// Where the pointer is on the screen.
QPoint pointerPlace();

// The screen's pixels in area, as the X server has them.
QImage screenPixels(const QRect& area);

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
