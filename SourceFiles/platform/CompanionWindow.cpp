/*
 * Delivers a message with two numbers to another program's window, found by its exact title.
 * send() prefers a sender installed through setSender(); otherwise sendThroughX11() opens a
 * connection of its own for the call, searches the window tree, posts a client message and
 * disconnects.
 */
#include "CompanionWindow.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

CompanionWindow::Sender& customSender()
{
    static CompanionWindow::Sender sender;
    return sender;
}

struct XcbFree
{
    // xcb allocates replies with malloc, so they need free() and not delete.
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the X server to create a missing atom, so XCB_ATOM_NONE means that the request
    // failed.
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString windowTitle(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmName, xcb_atom_t utf8)
{
    // The length counts 32-bit units, so up to 4096 bytes of title are read. A missing or empty
    // property leads to the older WM_NAME.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmName, utf8, 0, 1024), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) == 0)
        reply.reset(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024), nullptr));
    if (!reply)
        return QString();
    const int length = xcb_get_property_value_length(reply.get());
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

// Depth-first below the root: window managers put the program's window
// inside frames of their own.
xcb_window_t findByTitle(xcb_connection_t* c, xcb_window_t parent, const QString& title, xcb_atom_t netWmName,
                         xcb_atom_t utf8, int depth)
{
    // Depth 0 looks at the root's children, so windows up to four levels below the root are found.
    if (depth > 3)
        return XCB_WINDOW_NONE;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // All siblings are compared before any is descended into, so a match on this level wins over a
    // deeper one.
    for (int i = 0; i < count; ++i) {
        if (windowTitle(c, children[i], netWmName, utf8) == title)
            return children[i];
    }
    for (int i = 0; i < count; ++i) {
        const xcb_window_t found = findByTitle(c, children[i], title, netWmName, utf8, depth + 1);
        if (found != XCB_WINDOW_NONE)
            return found;
    }
    return XCB_WINDOW_NONE;
}

bool sendThroughX11(const QString& title, unsigned message, long wParam, long lParam)
{
    if (title.isEmpty() || !std::getenv("DISPLAY"))
        return false;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() returns an object even on failure, and that too must be disconnected.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    bool sent = false;
    if (it.rem) {
        const xcb_atom_t netWmName = internAtom(c, "_NET_WM_NAME");
        const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
        const xcb_window_t target = findByTitle(c, it.data->root, title, netWmName, utf8, 0);
        if (target != XCB_WINDOW_NONE) {
            xcb_client_message_event_t event;
            std::memset(&event, 0, sizeof event);
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = target;
            event.type = internAtom(c, "_TALVO_COMPANION_MESSAGE");
            event.data.data32[0] = message;
            // Only the low 32 bits travel: -1 arrives as 4294967295.
            event.data.data32[1] = uint32_t(wParam);
            event.data.data32[2] = uint32_t(lParam);
            // With an empty event mask the X server sends the event to the client that created the
            // window.
            xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
            // Without the flush the event could still be in the buffer at disconnect. A true
            // result means it was sent, not that it was handled.
            xcb_flush(c);
            sent = true;
        }
    }
    xcb_disconnect(c);
    return sent;
}

} // namespace

namespace CompanionWindow {

void setSender(Sender sender)
{
    customSender() = std::move(sender);
}

bool send(const QString& title, unsigned message, long wParam, long lParam)
{
    // Setting an empty sender returns to X11.
    if (customSender())
        return customSender()(title, message, wParam, lParam);
    return sendThroughX11(title, message, wParam, lParam);
}

} // namespace CompanionWindow
