#pragma once

#include <QString>

class IxoMeeting;

// The meeting client's commands about the board's bars on a real X display:
// their "››" buttons, the floating holder they go into in full screen and
// the data area's own full-screen control beside them; one a line:
//
//   width W         the window normal at width W and its smallest height
//                   ("width W BOARD", BOARD the data area's width)
//   overflow        "overflow BAR@X,Y=NAME|NAME;...": each bar (tools,
//                   props, pages) whose "››" shows, the button's centre on
//                   the screen and the names of the tools it hides, wherever
//                   the bar is ("overflow none"); each such tool then says
//                   "used NAME" when it is used
//   popup           "popup NAME@X,Y|...": the entries of the menu that
//                   opened, with their centres on the screen, once one is
//                   open ("popup none" when none opens)
//   pentool         the board's pen chosen again ("pentool done")
//   holder          "holder WINDOW BOARD": the X window of the shown
//                   floating holder ("hidden") and the board's place on the
//                   screen, X,Y,W,H ("hidden" when it is not shown)
//   pagebuttons     "pagebuttons AREA NAME=X,Y,W,H;...": the data area's
//                   own full-screen control ("hidden") and the page bar's
//                   shown buttons, as placed on the screen
//
// False for a line that is not one of them.
bool barsCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&));
