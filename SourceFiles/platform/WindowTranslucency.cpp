/*
 * Decides once per process whether translucent windows will show, so a compositor started later
 * goes unnoticed. Platforms other than xcb count as capable; under xcb a short-lived connection
 * looks for an owner of the compositor's selection.
 */
#include "WindowTranslucency.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A compositing manager owns the selection _NET_WM_CM_S<screen>.
bool x11CompositorRunning()
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    bool running = false;
    if (!xcb_connection_has_error(connection)) {
        // Each screen has its own selection: screen 0 gives _NET_WM_CM_S0.
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        // The argument 1 asks for an existing atom only, so the check does not create the name
        // itself.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            running = owner && owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    // A failed connection is still an allocated object, so it is released here as well.
    xcb_disconnect(connection);
    return running;
}

} // namespace

bool translucentWindowsSupported()
{
    // Asked once: the answer decides how every frameless window is drawn.
    static const bool supported =
        QGuiApplication::platformName() != QLatin1String("xcb") || x11CompositorRunning();
    return supported;
}
