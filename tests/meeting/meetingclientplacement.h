#pragma once

#include <QString>

class IxoMeeting;

// The meeting client's commands about where its windows are, for a test
// that checks them on the X server itself and clicks through it. Places are
// in the X server's pixels (Qt's scaling applied), relative to the window
// named by its X id; one command a line:
//
//   titlebar        "titlebar WINDOW SELF CLOSE BUTTON ...": the main
//                   window's X id, then X,Y,W,H of the window as Qt has it
//                   laid out, of the close button and of every other button
//                   shown in the title bar (its lent strip's too)
//   closebox        "closebox WINDOW SURE": the X id of the leave question
//                   and X,Y,W,H of its sure button once it is on the
//                   screen; "closebox none" while it is not
//   toscreen video|data   the area to the other screen, as its menu does:
//                   "toscreen KIND WINDOW" with the X id of the area's own
//                   X window, which its native children lie in
//   areashown video|data  "areashown KIND PLACE SAME": PLACE "window" when
//                   the area is shown inside the main window, "apart" when
//                   it is a window of its own, "hidden" when it is not shown;
//                   SAME the percentage of its pixels that the screen shows
//                   as the area paints them
//   moveto X Y      the main window out of its maximised state and moved to
//                   X,Y ("moveto done" once Qt has it on the screen there)
//   videosfull      the video layout chosen and its full-screen control
//                   pressed ("videosfull 1" once the videos cover the screen)
//
// False for a line that is not one of them.
bool placementCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&));
