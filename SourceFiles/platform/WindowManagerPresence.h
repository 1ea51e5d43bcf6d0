#pragma once

// Whether a window manager runs on the display. Without one nothing
// maximises a window, puts it into full screen or gives the focus to the
// window the user clicks: the window does that for itself. Asked of the
// window system each time, since a window manager may come and go.
bool windowManagerRunning();
