#pragma once

#include <QString>

class IxoMeeting;

// What a client on a real X display shows, for a test that drives it through
// the X server (pointer and keys) and checks the X server's own windows
// against it; one command a line:
//
//   scene         "scene JSON": every top-level window that has a native
//                 window ("windows": id, role, shown), whether the main window
//                 is maximised, and the places of what a user clicks or
//                 watches, each as [WINDOW, X, Y, W, H] inside the native
//                 top-level window WINDOW: "controls" (the full-screen
//                 controls, the bar's exit button, the title bar's maximise
//                 button, the side panel's layout button, the layout
//                 chooser's entries, the share bar's stop button, a tile
//                 menu's full-screen entry, the data area's board and web
//                 tabs), "board" (the data area while it
//                 shows the whiteboard), "tiles" (the video pictures shown), "bars" (the board's tool bars wherever they are,
//                 and the holder that floats them), "barbuttons" (the
//                 buttons on those bars), "overflow" (their shown "››"
//                 buttons, each with whether it is enabled and how many of
//                 its bar's tools are out of sight; and whether the bars
//                 would fit the board whole), "menus" (the shown menus, each
//                 with the entries that can be chosen), "xerrors" (X errors
//                 so far),
//                 "fullflags" (the window's own records of its full screens
//                 and the share: window, videos, data area, a tile, share)
//   reset LAYOUT  leaves every full screen, the desktop share and a web
//                 share, closes the pop-ups, puts the window normal at a
//                 fixed place, applies LAYOUT and shows the board ("reset done", or "reset stuck" when the
//                 window does not get there)
//
// False for a line that is not one of them.
bool sceneCommand(IxoMeeting* window, const QString& line, void (*say)(const QString&));
