#include "XServerQueries.h"

#include <QCursor>
#include <QWidget>

#include <memory>

namespace {

using Connection = std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)>;

Connection connectToServer()
{
    return Connection(xcb_connect(nullptr, nullptr), xcb_disconnect);
}

const xcb_screen_t* firstScreen(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// Asking the pointer's place is a round trip on the application's own
// connection: every request it sent before, raises and moves too, is done.
void flushOwnRequests()
{
    (void)QCursor::pos();
}

} // namespace

namespace XServerQueries {

QVector<xcb_window_t> stackingOrder()
{
    QVector<xcb_window_t> order;
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return order;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        connection.get(), xcb_query_tree(connection.get(), firstScreen(connection.get())->root), nullptr);
    if (!tree)
        return order;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        order << children[i];
    free(tree);
    return order;
}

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

QRect windowOnScreen(xcb_window_t window)
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return QRect();
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), nullptr);
    xcb_translate_coordinates_reply_t* corner = xcb_translate_coordinates_reply(
        connection.get(),
        xcb_translate_coordinates(connection.get(), window, firstScreen(connection.get())->root, 0, 0), nullptr);
    QRect place;
    if (geometry && corner)
        place = QRect(corner->dst_x, corner->dst_y, geometry->width, geometry->height);
    free(geometry);
    free(corner);
    return place;
}

bool windowManagerRunning()
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return false;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection.get(), xcb_intern_atom(connection.get(), 1, sizeof name - 1, name), nullptr);
    bool running = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection.get(),
            xcb_get_property(connection.get(), 0, firstScreen(connection.get())->root, atom->atom, XCB_ATOM_WINDOW,
                             0, 1),
            nullptr);
        running = property && xcb_get_property_value_length(property) > 0;
        free(property);
    }
    free(atom);
    return running;
}

bool isAbove(QWidget* upper, QWidget* lower)
{
    flushOwnRequests();
    const QVector<xcb_window_t> order = stackingOrder();
    const int up = order.indexOf(xcb_window_t(upper->winId()));
    const int down = order.indexOf(xcb_window_t(lower->winId()));
    return up >= 0 && down >= 0 && up > down;
}

QRect windowArea(xcb_window_t window)
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return QRect();
    xcb_connection_t* c = connection.get();
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_translate_coordinates_reply_t* corner = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, firstScreen(c)->root, 0, 0), nullptr);
    QRect area;
    if (geometry && corner)
        area = QRect(corner->dst_x, corner->dst_y, geometry->width, geometry->height);
    free(geometry);
    free(corner);
    return area;
}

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

bool liesIn(xcb_window_t window, xcb_window_t ancestor)
{
    Connection connection = connectToServer();
    if (xcb_connection_has_error(connection.get()))
        return false;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = firstScreen(c)->root;
    while (window != XCB_WINDOW_NONE && window != root) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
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
    return windowArea(firstScreen(connection.get())->root);
}

} // namespace XServerQueries
