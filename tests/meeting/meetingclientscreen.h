#pragma once

#include <QString>

#include <functional>

class QObject;

class IxoMeeting;

// The meeting client's commands for a client on a real X display, where
// native windows and what reaches the screen can be checked; one a line:
//
//   share start     share the desktop ("share started" once the bar shows)
//   share stop      the bar's stop button ("share stopped")
//   share chat      the bar's menu entry "Show chat" ("chat shown 0|1":
//                   the chat is on the screen in a window of its own)
//   painting        whether the open video tiles reach the screen:
//                   "painting CHANGED OF", CHANGED the tiles whose pixels
//                   on the screen changed within a few seconds
//   xerrors         "xerrors N", the X errors Qt reported so far
//   full on         the main window's full-screen button ("full on")
//   key escape      Esc pressed in the window at the screen's centre, made
//                   the active window first as a window manager would on a
//                   click ("key escape")
//   doubleclick     a double click at the screen's centre ("doubleclick
//                   done")
//   tile doubleclick  a double click in the first open tile ("tile full"
//                   or "tile normal", the state it went into)
//   maximize        the window maximised ("maximized MAX X Y W H": 1 or 0
//                   and the geometry, once the window manager placed it)
//   geometry MAX X Y W H  "geometry MAX X Y W H" once the window is maximised
//                   or not and at that place, or where it is after a while
//   exitbar         the full-screen bar's exit button ("exitbar done")
//   datafull        the data area's own full screen ("datafull 1")
//   minsize         the window normal at its minimum size ("minsize W H")
//   fullstate       "fullstate WINDOW AREA PAGE BAR TITLE": 1 or 0 for the
//                   window's and the data area's full screen, whether the
//                   data area's page, the full-screen bar and the title bar
//                   are shown
//
// False for a line that is not one of them.
bool screenCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&));

// Counts Qt's reports of X errors from then on; call before the window shows.
void countXErrors();
// The X errors Qt reported since countXErrors.
int xErrorCount();

// How long a command waits for what the X server, a window manager or the
// engine does in its own time (a picture reaching the screen, a window
// exposed). Only a wait that fails takes this long; it is shorter than a
// test's wait for the answer, so the answer still comes.
constexpr int kOtherProcessPatienceMs = 90000;

// Runs check every 50 ms until it holds or the time is up, then reports
// whether it held; the polling belongs to context.
void whenTrue(QObject* context, int timeoutMs, std::function<bool()> check, std::function<void(bool)> report);
