/*
 * Asks the X server over xcb which windows exist, where they lie, how they are stacked and what
 * the screen shows, and sends input by running xdotool. The queries share one connection from
 * connectToServer() and give an empty, false or (-1, -1) result when it is broken. Window lists
 * come from the root's children, which the server gives bottom to top; a window manager's frames
 * are searched for the program windows inside. The calls that take a QWidget first flush the
 * application's own connection, because the server keeps order only within one connection.
 */
#include "XServerQueries.h"

#include <QCursor>
#include <QProcess>
#include <QWidget>

#include <cstring>
#include <memory>

namespace {

using Connection = std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)>;

// One connection to each display the process names, kept open: an X server
// resets itself when its last client leaves, and a connection asked for
// during that reset may never be answered. A test that starts X servers of
// its own gets a connection to each.
Connection connectToServer()
{
    // Both outlive the call and have no lock, so the queries must come from one thread.
    static xcb_connection_t* shared = nullptr;
    static QByteArray sharedDisplay;
    const QByteArray display = qgetenv("DISPLAY");
    // A server that ended shows on the connection at the next round trip;
    // its successor may take the same display name.
    if (shared && display == sharedDisplay)
        free(xcb_get_input_focus_reply(shared, xcb_get_input_focus(shared), nullptr));
    // Connects on the first call, after the server went away, or when DISPLAY changed, say from :1
    // to :2. xcb_connect() returns an object even on failure, so callers test
    // xcb_connection_has_error() rather than null, and a failed connection still has to be
    // disconnected.
    if (!shared || xcb_connection_has_error(shared) || display != sharedDisplay) {
        if (shared)
            xcb_disconnect(shared);
        // A null name makes xcb read DISPLAY itself, the same value compared above.
        shared = xcb_connect(nullptr, nullptr);
        sharedDisplay = display;
    }
    // The deleter does nothing: a Connection going out of scope must leave the shared one open.
    return Connection(shared, [](xcb_connection_t*) {});
}

// Needs a connection without an error, as xcb_get_setup() gives null for a broken one; hence the
// check in each caller before this.
const xcb_screen_t* firstScreen(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // The 0 is only_if_exists: an unknown name is created, so XCB_ATOM_NONE comes back only when
    // the request failed.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The children from the bottom of the stack to the top; empty also when the window is gone.
QVector<xcb_window_t> childrenOf(xcb_connection_t* connection, xcb_window_t window)
{
    QVector<xcb_window_t> children;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return children;
    // The list points into the reply, so it is copied out before the reply is freed.
    const xcb_window_t* list = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        children << list[i];
    free(tree);
    return children;
}

// The process id the window carries in pidAtom, or -1 when the window is gone or has no such
// property.
qint64 processOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    qint64 pid = -1;
    // A missing property still gets a reply, with length 0; one 32-bit value is 4 bytes.
    if (property && xcb_get_property_value_length(property) == 4)
        pid = *static_cast<const uint32_t*>(xcb_get_property_value(property));
    free(property);
    return pid;
}

// The window's place on the screen; empty when it is gone.
QRect placeOf(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root)
{
    // Geometry counts x and y from the parent, which may be a frame, so only the size is taken
    // from it. The corner comes from translating (0, 0) to the root: a borderless window at (5,
    // 20) in a frame at (100, 100) gives (105, 120).
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    xcb_translate_coordinates_reply_t* corner = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    QRect place;
    if (geometry && corner)
        place = QRect(corner->dst_x, corner->dst_y, geometry->width, geometry->height);
    free(geometry);
    free(corner);
    return place;
}

// Asking the pointer's place is a round trip on the application's own
// connection: every request it sent before, raises and moves too, is done.
void flushOwnRequests()
{
    (void)QCursor::pos();
}

// The program's window in a top-level one: itself without a window
// manager, a window a level or two down in a manager's frame.
xcb_window_t innerWindow(xcb_connection_t* connection, xcb_window_t outer, xcb_atom_t pidAtom, int depth = 2)
{
    if (processOf(connection, outer, pidAtom) > 0)
        return outer;
    // With the default depth of 2 the search covers the window, its children and its
    // grandchildren, then gives up with 0.
    if (depth == 0)
        return 0;
    for (xcb_window_t child : childrenOf(connection, outer))
        if (xcb_window_t inner = innerWindow(connection, child, pidAtom, depth - 1))
            return inner;
    return 0;
}

} // namespace

namespace XServerQueries {

// Blocks until the tool ends. A tool that cannot start, runs longer than 10 seconds, crashes or
// exits with another code than 0 gives false.
bool xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Bottom to top, with unmapped windows and those of no known process included; for the latter
// inner and pid stay unset by this loop.
QVector<TopLevel> topLevels()
{
    QVector<TopLevel> windows;
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return windows;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = firstScreen(c)->root;
    const xcb_atom_t pidAtom = atomNamed(c, "_NET_WM_PID");
    for (xcb_window_t outer : childrenOf(c, root)) {
        TopLevel window;
        window.outer = outer;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, outer), nullptr);
        window.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        window.outerRect = placeOf(c, outer, root);
        window.inner = innerWindow(c, outer, pidAtom);
        if (window.inner) {
            // The window can vanish after innerWindow() found it; processOf() then says -1, which
            // becomes 0 instead of a huge unsigned number.
            window.pid = uint(qMax<qint64>(0, processOf(c, window.inner, pidAtom)));
            window.innerRect = placeOf(c, window.inner, root);
        }
        windows << window;
    }
    return windows;
}

// These are the root's direct children, so under a window manager a program's window may appear
// only as its frame.
QVector<xcb_window_t> stackingOrder()
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return {};
    return childrenOf(connection.get(), firstScreen(connection.get())->root);
}

// Translates the top-level window's corner through the server, then adds the widget's offset
// inside that window, so the widget itself needs no X window.
QPoint placeOnScreen(QWidget* widget)
{
    flushOwnRequests();
    QWidget* top = widget->window();
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return QPoint(-1, -1);
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection.get(),
        xcb_translate_coordinates(connection.get(), xcb_window_t(top->winId()), firstScreen(connection.get())->root,
                                  0, 0),
        nullptr);
    if (!reply)
        return QPoint(-1, -1);
    const QPoint corner(reply->dst_x, reply->dst_y);
    free(reply);
    return corner + widget->mapTo(top, QPoint(0, 0));
}

bool windowManagerRunning()
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return false;
    // The lookup creates the atom if needed, so its existence proves nothing; the property on the
    // root decides.
    const xcb_atom_t check = atomNamed(connection.get(), "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection.get(),
        xcb_get_property(connection.get(), 0, firstScreen(connection.get())->root, check, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool running = property && xcb_get_property_value_length(property) > 0;
    free(property);
    return running;
}

// False also when either window is not found, so a false result does not mean that lower is above
// upper. Two widgets with the same place in the list give false too.
bool isAbove(QWidget* upper, QWidget* lower)
{
    flushOwnRequests();
    // Under a window manager the root holds its frames, not our windows.
    const QVector<TopLevel> order = topLevels();
    // The index in the bottom-to-top list: at places 2 and 5, the window at 5 is above.
    auto place = [&order](QWidget* widget) {
        const xcb_window_t id = xcb_window_t(widget->winId());
        for (int i = 0; i < order.size(); ++i)
            if (order[i].outer == id || order[i].inner == id)
                return i;
        return -1;
    };
    const int up = place(upper);
    const int down = place(lower);
    return up >= 0 && down >= 0 && up > down;
}

// Looks at the root's children and one level below. A window counts as ours by its process id or
// by being in known, which catches windows without that property.
QVector<ShownWindow> shownWindowsOf(qint64 pid, const QSet<xcb_window_t>& known)
{
    QVector<ShownWindow> shown;
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return shown;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = firstScreen(c)->root;
    const xcb_atom_t pidAtom = atomNamed(c, "_NET_WM_PID");
    // A framed window is viewable only while its frame is mapped too.
    auto visit = [&](xcb_window_t window, bool* ours) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        // Set on windows the window manager leaves alone, such as menus and tooltips.
        const bool overrideRedirect = attributes && attributes->override_redirect;
        free(attributes);
        *ours = known.contains(window) || processOf(c, window, pidAtom) == pid;
        // The return value tells whether the window is viewable, whoever owns it, so the loop
        // below can skip what lies in an unmapped frame.
        if (*ours && viewable)
            shown.append(ShownWindow{window, placeOf(c, window, root), overrideRedirect});
        return viewable;
    };
    // A window of ours directly under the root is already reported, and its children are parts of
    // it, so only the children of other viewable windows are visited.
    for (xcb_window_t top : childrenOf(c, root)) {
        bool ours = false;
        if (!visit(top, &ours) || ours)
            continue;
        for (xcb_window_t framed : childrenOf(c, top))
            visit(framed, &ours);
    }
    return shown;
}

QPoint pointerPlace()
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return QPoint(-1, -1);
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(
        connection.get(), xcb_query_pointer(connection.get(), firstScreen(connection.get())->root), nullptr);
    const QPoint at = pointer ? QPoint(pointer->root_x, pointer->root_y) : QPoint(-1, -1);
    free(pointer);
    return at;
}

// The area must lie inside the screen: the server refuses one that reaches beyond it, and the
// result is a null image.
QImage screenPixels(const QRect& area)
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()) || area.isEmpty())
        return QImage();
    xcb_connection_t* c = connection.get();
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, firstScreen(c)->root, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr);
    if (!image)
        return QImage();
    // The QImage made over the reply's data does not own it, so copy() has to come before the
    // free(). An area of 10 by 10 must bring 400 bytes; any other length leaves the image null.
    QImage pixels;
    // The 24-bit screens the tests run on keep a pixel in 32 bits.
    if (xcb_get_image_data_length(image) == area.width() * area.height() * 4)
        pixels = QImage(xcb_get_image_data(image), area.width(), area.height(), QImage::Format_RGB32).copy();
    free(image);
    return pixels;
}

QRect windowArea(xcb_window_t window)
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return QRect();
    return placeOf(connection.get(), window, firstScreen(connection.get())->root);
}

// Viewable means that the window and all its ancestors are mapped; it may still be covered by
// others.
bool isViewable(xcb_window_t window)
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return false;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection.get(), xcb_get_window_attributes(connection.get(), window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// Climbs from parent to parent, one round trip each. The window does not count as lying in itself,
// while the root counts as an ancestor.
bool liesIn(xcb_window_t window, xcb_window_t ancestor)
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return false;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = firstScreen(c)->root;
    while (window != XCB_WINDOW_NONE && window != root) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        // A window that vanished meanwhile gives no reply, and XCB_WINDOW_NONE ends the climb.
        window = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        free(tree);
        if (window == ancestor)
            return true;
    }
    return false;
}

QRect rootArea()
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return QRect();
    // The root translated to itself starts at (0, 0), so this is the screen's size as a rectangle.
    return windowArea(firstScreen(connection.get())->root);
}

} // namespace XServerQueries
