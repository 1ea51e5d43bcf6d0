#pragma once

#include <QString>

// The meeting client's commands for a walk over its windows from outside
// (clicks made through the X server), one a line:
//
//   ping TOKEN      "pong TOKEN" once the event loop got to it
//   clickables      first "shown WINDOW REACH WHAT" for each window shown,
//                   WINDOW its X id, REACH "reachable", "blocked" (by a modal
//                   dialog or an open pop-up) or "passing" (a tool tip),
//                   WHAT its class and title; then what a user can click in
//                   the reachable ones, one line each:
//                   "clickable KIND WINDOW X Y W H WHAT", X Y W H its visible
//                   part in that window's pixels, WHAT its class, the
//                   classes of two parents, its name and text; then
//                   "clickables COUNT". KIND is window, button, tab,
//                   menuitem, row, tile, combo, field, titlebar, splitter,
//                   slider, scrollbar, board or area. A file dialog offers
//                   only its cancel button. Left out, and listed as "avoid
//                   WINDOW X Y W H WHAT" so that a click into the window
//                   around it can miss it: what ends the walk rather than
//                   tests the client (the window's minimise button, which
//                   nothing on a bare X server brings back; the attendee
//                   menu's "kick out"; the leave question's sure button).
//   titlearea       "titlearea WINDOW X Y W H", the main window's title bar
//                   in the pixels of its X window WINDOW, or "titlearea
//                   WINDOW hidden" (placementCommand's "titlebar" lists its
//                   buttons)
//
// False for a line that is not one of them.
bool walkCommand(const QString& line, void (*say)(const QString&));

// From now on web and file addresses that the client hands to the desktop
// are reported as "openurl ADDRESS" instead of starting a browser or a
// viewer on the test's display.
void reportOpenedAddresses(void (*say)(const QString&));
