#pragma once

// Whether the window system shows translucent windows as such. Under X11
// that needs a running compositing manager; without one the transparent parts
// of a window come out black, so frameless windows draw a plain frame instead
// of a drop shadow.
bool translucentWindowsSupported();
