#include "WindowManagerPresence.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window that a property of window names; none when it names none.
xcb_window_t windowNamedBy(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (reply && xcb_get_property_value_length(reply) == 4)
        named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return named;
}

// A running window manager names its check window on the root window, and
// the check window names itself; a manager that ended leaves the root's
// property naming a window that is gone.
bool x11WindowManagerRunning()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    bool running = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        const xcb_atom_t check = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
        if (screens.rem && check != XCB_ATOM_NONE) {
            const xcb_window_t named = windowNamedBy(connection, screens.data->root, check);
            running = named != XCB_WINDOW_NONE && windowNamedBy(connection, named, check) == named;
        }
    }
    xcb_disconnect(connection);
    return running;
}

} // namespace

bool windowManagerRunning()
{
    // Elsewhere the window system itself places windows.
    return QGuiApplication::platformName() != QLatin1String("xcb") || x11WindowManagerRunning();
}
