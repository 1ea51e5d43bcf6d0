/*
 * Drives a running client through sequences of full-screen steps and compares the screen with what
 * FullScreenModel expects. run() resets the client, then for each step gets the next state from
 * the model, performs the step in take() and judges the outcome in check(). The client's scene
 * answer names its windows and controls, while the X server tells which windows are shown and
 * where. Steps and checks return an empty string for success and a description of the problem
 * otherwise. m_normalPlace and m_normalMaximised carry the expected normal window between steps
 * and must be up to date before check() runs.
 */
#include "FullScreenDriver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

#include <functional>

#include "ClientProcess.h"
#include "XServerQueries.h"

using Step = FullScreenModel::Step;
using State = FullScreenModel::State;

using XServerQueries::xdotool;

namespace {

// Where the client's reset puts the window (meetingclientscene.cpp).
const QRect kResetPlace(100, 60, 1300, 800);
// Generous: the machine may be busy; a pass never waits this long.
const int kSettleMs = 10000;
// Longer than the full-screen bar's delay before it slides up: a bar under
// the pointer must still be there when the click comes.
const int kPastBarHideDelayMs = 3500;

// Polls until check holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& check, int timeoutMs = kSettleMs)
{
    // The check runs before the clock is read, so it is tried at least once even with a timeout of
    // 0. A slow check is not interrupted, so the wait can last longer than the timeout by the
    // length of one check.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (check())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
}

// Moved once the X server has the pointer there (xdotool's own wait never
// ends, under a window manager, when the pointer is there already).
bool movePointer(const QPoint& at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())})
           && waitUntil([at] { return XServerQueries::pointerPlace() == at; }, 5000);
}

// Width and height come first, then the position: the reset place reads 1300x800+100+60, and a
// null rectangle 0x0+0+0.
QString rectText(const QRect& r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// A count of one is left out, so two menus and one window read "menu x2, window". QMap keeps its
// keys sorted, so the found and expected lists in a message line up.
QString rolesText(const QMap<QString, int>& roles)
{
    QStringList parts;
    for (auto it = roles.begin(); it != roles.end(); ++it)
        parts << (it.value() == 1 ? it.key() : QStringLiteral("%1 x%2").arg(it.key()).arg(it.value()));
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

// TALVO_ORDERS_TRACE: each step and what the X server showed after it.
bool tracing()
{
    // Read once per process; setting the variable later has no effect.
    static const bool trace = qEnvironmentVariableIsSet("TALVO_ORDERS_TRACE");
    return trace;
}

int layoutOf(Step step)
{
    // Every step other than the first two layouts gives 3, so call this for layout steps only.
    return step == Step::Layout1 ? 1 : step == Step::Layout2 ? 2 : 3;
}

} // namespace

// The screen's area is read once here. The checks for covering the screen and the clipping of
// click targets use this value for the driver's whole life.
FullScreenDriver::FullScreenDriver(ClientProcess& client, const QString& webPage, const QString& row)
    : m_client(client), m_webPage(webPage), m_row(row), m_screen(XServerQueries::rootArea())
{
}

// place holds a window id, then x, y, width and height counted from that window's corner; further
// elements are ignored here. With the window at 100,60 the numbers 10, 20, 30, 40 give a 30x40
// rectangle at 110,80. Too short an array, or a window without an area, gives a null rectangle,
// which callers read as not on the screen. The window's place is asked for at the moment of the
// call, so it can be newer than the scene.
QRect FullScreenDriver::Scene::onScreen(const QJsonValue& place) const
{
    const QJsonArray a = place.toArray();
    if (a.size() < 5)
        return QRect();
    const QRect window = XServerQueries::windowArea(xcb_window_t(a[0].toVariant().toLongLong()));
    if (window.isNull())
        return QRect();
    return QRect(window.topLeft() + QPoint(a[1].toInt(), a[2].toInt()), QSize(a[3].toInt(), a[4].toInt()));
}

QRect FullScreenDriver::Scene::control(const char* name) const
{
    // A name the client did not list ends as an empty array and so as a null rectangle, the same
    // result as for a control without a place.
    return onScreen(json.value(QStringLiteral("controls")).toObject().value(QLatin1String(name)));
}

FullScreenDriver::Scene FullScreenDriver::scene()
{
    // Forgetting comes before sending, so that the answer waited for belongs to this request and
    // not to an earlier one.
    m_client.forget();
    m_client.send(QStringLiteral("scene"));
    const QString answer = m_client.waitForPrefix(QStringLiteral("scene "));
    Scene now;
    // Text that is not a JSON object gives an empty object here instead of an error; take() and
    // check() therefore ask valid() before they use a scene.
    now.json = QJsonDocument::fromJson(answer.toUtf8()).object();
    return now;
}

// The client says which window ids have the role, and the X server says which of them are shown. A
// window the client lists but the server does not show gives a null rectangle. If several with the
// role are shown, the first in the server's list counts.
QRect FullScreenDriver::placeOfRole(const QString& role, const Scene& now)
{
    QSet<xcb_window_t> ids;
    for (const QJsonValue& w : now.json.value(QStringLiteral("windows")).toArray())
        if (w.toObject().value(QStringLiteral("role")).toString() == role)
            ids << xcb_window_t(w.toObject().value(QStringLiteral("id")).toVariant().toLongLong());
    for (const XServerQueries::ShownWindow& shown : XServerQueries::shownWindowsOf(m_client.process().processId(), ids))
        if (ids.contains(shown.id))
            return shown.place;
    return QRect();
}

// ---------------------------------------------------------------------------
// Steps

// One xdotool, one X client: the X server takes the move before the click.
QString FullScreenDriver::clickAt(const QPoint& at, int button, int repeat)
{
    // A double click at 400,300 becomes "mousemove 400 300 click --repeat 2 --delay 80 1". The
    // options must stand between the click command and the button number, which is why the button
    // is added last.
    QStringList click{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                      QStringLiteral("click")};
    if (repeat > 1)
        click << QStringLiteral("--repeat") << QString::number(repeat) << QStringLiteral("--delay")
              << QStringLiteral("80");
    click << QString::number(button);
    return xdotool(click) ? QString() : QStringLiteral("xdotool cannot click");
}

QRect FullScreenDriver::waitForControl(const char* name)
{
    // Each poll asks for a new scene, since a control may appear only some time after the step
    // before. When the time runs out, the empty rectangle of the last poll is returned.
    QRect place;
    waitUntil([&] {
        place = scene().control(name);
        return !place.isEmpty();
    });
    return place;
}

QString FullScreenDriver::clickControl(const char* name, int button, int repeat)
{
    const QRect place = waitForControl(name);
    if (place.isEmpty())
        return QStringLiteral("%1 is not on the screen").arg(QLatin1String(name));
    return clickAt(place.center(), button, repeat);
}

QString FullScreenDriver::chooseFromPopUp(const char* opener, const char* entry)
{
    QString problem = clickControl(opener);
    if (!problem.isEmpty())
        return problem;
    // The entry exists only once the pop-up is open, so it is looked for after the opener's click
    // and with a wait of its own.
    const QRect place = waitForControl(entry);
    if (place.isEmpty())
        return QStringLiteral("%1 opens no %2").arg(QLatin1String(opener), QLatin1String(entry));
    return clickAt(place.center());
}

// The pointer goes to the top edge above the bar and along it, as a user
// reaching for a bar that slid away; once the bar is down it rests on the
// control, past the bar's own delay, and clicks once.
QString FullScreenDriver::hoverBarAndClick(const char* role, const char* control)
{
    const QRect bar = placeOfRole(QLatin1String(role), scene());
    if (bar.isEmpty())
        return QStringLiteral("the %1 is not shown").arg(QLatin1String(role));
    // Only the column is taken from the bar's first place, because its height on the screen
    // changes as it slides. The two moves, 20 pixels apart, make sure that the pointer really
    // travels along the edge.
    const int x = bar.center().x();
    if (!movePointer(QPoint(x - 20, m_screen.top() + 1)) || !movePointer(QPoint(x, m_screen.top() + 1)))
        return QStringLiteral("xdotool cannot move the pointer");
    const bool down = waitUntil([&] {
        const QRect now = placeOfRole(QLatin1String(role), scene());
        return !now.isEmpty() && now.top() == m_screen.top();
    });
    if (!down)
        return QStringLiteral("the %1 does not come down when the pointer is at the top").arg(QLatin1String(role));
    // A fresh scene is needed, because the bar has moved since the first one and the control moved
    // with it.
    const QRect target = scene().control(control);
    if (target.isEmpty())
        return QStringLiteral("the %1 shows no %2").arg(QLatin1String(role), QLatin1String(control));
    if (!movePointer(target.center()))
        return QStringLiteral("xdotool cannot move the pointer");
    // Only the role "bar" is waited for; the share bar's control is clicked at once.
    if (QLatin1String(role) == QLatin1String("bar"))
        QThread::msleep(kPastBarHideDelayMs);
    return clickAt(target.center());
}

// before is the state the step starts from; it decides which of the two data buttons is on offer.
// An empty result means only that the input was delivered or the client confirmed the command.
// Whether the screen came out right is for check() to say.
QString FullScreenDriver::take(Step step, const State& before)
{
    const Scene now = scene();
    if (!now.valid())
        return QStringLiteral("the client does not answer");
    const QJsonArray tiles = now.json.value(QStringLiteral("tiles")).toArray();
    const QRect tile = tiles.isEmpty() ? QRect() : now.onScreen(tiles.first());
    switch (step) {
    case Step::WindowFullButton:
        return clickControl("fsbutton");
    case Step::VideoFullButton:
        return clickControl("videobutton");
    case Step::DataFullButton:
        return clickControl(before.webView ? "databutton" : "boardbutton");
    case Step::Escape:
        // The key names no window, so it goes to whichever one has the keyboard focus.
        return xdotool({QStringLiteral("key"), QStringLiteral("Escape")}) ? QString()
                                                                          : QStringLiteral("xdotool cannot press Esc");
    case Step::BoardDoubleClick: {
        // Cutting the board to the screen keeps the click visible: a board from x 1000 to 1999 on
        // a screen 1600 wide is clicked near x 1300, not near 1500.
        const QRect board = now.onScreen(now.json.value(QStringLiteral("board"))) & m_screen;
        if (board.isEmpty())
            return QStringLiteral("the board is not on the screen");
        return clickAt(board.center(), 1, 2);
    }
    case Step::ExitBar:
        return hoverBarAndClick("bar", "exit");
    case Step::TileDoubleClick:
        if (tile.isEmpty())
            return QStringLiteral("no video picture is on the screen");
        return clickAt((tile & m_screen).center(), 1, 2);
    case Step::TileMenu: {
        if (tile.isEmpty())
            return QStringLiteral("no video picture is on the screen");
        QString problem = clickAt((tile & m_screen).center(), 3);
        // The menu entry is waited for only if the right click went out, so the first problem is
        // the one reported.
        const QRect entry = problem.isEmpty() ? waitForControl("tilemenu") : QRect();
        if (problem.isEmpty() && entry.isEmpty())
            problem = QStringLiteral("the tile's menu has no full-screen entry");
        return problem.isEmpty() ? clickAt(entry.center()) : problem;
    }
    case Step::Layout1:
    case Step::Layout2:
    case Step::Layout3:
        // The text made here lives until the end of the full expression, so the pointer from
        // qPrintable stays valid during the call. Layout2 picks the entry "chooser2".
        return chooseFromPopUp("layout", qPrintable(QStringLiteral("chooser%1").arg(layoutOf(step))));
    case Step::MinimumSize: {
        m_client.forget();
        m_client.send(QStringLiteral("minsize"));
        // The answer must hold exactly a width and a height. Splitting an empty answer gives one
        // empty part, so a client that does not reply also ends in the problem below.
        const QStringList size = m_client.waitForPrefix(QStringLiteral("minsize ")).split(QLatin1Char(' '));
        if (size.size() != 2)
            return QStringLiteral("the window does not take its least size");
        // The window is now expected at the screen's origin in this size, and checkPlaces() holds
        // later steps to it until a reset or another step changes the normal place.
        m_normalPlace = QRect(0, 0, size[0].toInt(), size[1].toInt());
        m_normalMaximised = false;
        return QString();
    }
    case Step::Maximise:
        return clickControl("max");
    case Step::ShareStart:
        m_client.forget();
        m_client.send(QStringLiteral("share start"));
        return m_client.waitForPrefix(QStringLiteral("share ")) == QLatin1String("started")
                   ? QString()
                   : QStringLiteral("the share does not start");
    case Step::ShareStop:
        return hoverBarAndClick("sharebar", "sharestop");
    case Step::WebShare:
        m_client.forget();
        m_client.send(QStringLiteral("web ") + m_webPage);
        return m_client.waitForPrefix(QStringLiteral("url ")).isEmpty() ? QStringLiteral("the web page does not load")
                                                                        : QString();
    case Step::BoardTab:
        return clickControl("filetab");
    case Step::WebTab:
        return clickControl("webtab");
    }
    return QStringLiteral("unknown step");
}

// ---------------------------------------------------------------------------
// Checks

QString FullScreenDriver::checkWindows(const State& state, const Scene& now)
{
    QMap<xcb_window_t, QJsonObject> named;
    QSet<xcb_window_t> known;
    for (const QJsonValue& w : now.json.value(QStringLiteral("windows")).toArray()) {
        const xcb_window_t id = xcb_window_t(w.toObject().value(QStringLiteral("id")).toVariant().toLongLong());
        named.insert(id, w.toObject());
        // The ids go along with the process id into the query. A shown window that the client did
        // not name still counts, under "unnamed", and so makes the comparison fail.
        known << id;
    }
    QMap<QString, int> found;
    QStringList odd;
    for (const XServerQueries::ShownWindow& shown :
         XServerQueries::shownWindowsOf(m_client.process().processId(), known)) {
        const QJsonObject w = named.value(shown.id);
        const QString role = w.isEmpty() ? QStringLiteral("unnamed") : w.value(QStringLiteral("role")).toString();
        ++found[role];
        // 640x480 is what Qt gives a top-level window that nobody has sized, so a window of that
        // size is reported even when its role is expected.
        if (shown.place.size() == QSize(640, 480))
            odd << QStringLiteral("%1 at Qt's default size %2").arg(role, rectText(shown.place));
        if (!w.isEmpty() && !w.value(QStringLiteral("shown")).toBool())
            odd << QStringLiteral("%1 shown although the client hid it").arg(role);
    }
    const QMap<QString, int> expected = FullScreenModel::expectedWindows(state);
    m_lastWindows = rolesText(found);
    // The maps are compared with their counts, so a second window of an expected role is a problem
    // too.
    if (found == expected && odd.isEmpty())
        return QString();
    return QStringLiteral("windows shown: %1; expected: %2%3")
        .arg(rolesText(found), rolesText(expected), odd.isEmpty() ? QString() : QStringLiteral("; ") + odd.join(QStringLiteral("; ")));
}

QString FullScreenDriver::checkPlaces(const State& state, const Scene& now)
{
    QStringList wrong;
    // The place must equal the screen exactly; one pixel more or less fails. A window that is not
    // shown has a null rectangle and fails here as well.
    auto mustCover = [&](const char* role) {
        const QRect place = placeOfRole(QLatin1String(role), now);
        if (place != m_screen)
            wrong << QStringLiteral("%1 at %2, not covering the screen").arg(QLatin1String(role), rectText(place));
    };
    if (state.windowShown() && state.windowFull)
        mustCover("window");
    if (state.windowPlaced()) {
        const QRect place = placeOfRole(QStringLiteral("window"), now);
        if (place != m_normalPlace)
            wrong << QStringLiteral("window at %1, not back at %2").arg(rectText(place), rectText(m_normalPlace));
        if (now.json.value(QStringLiteral("maximised")).toBool() != m_normalMaximised)
            wrong << QStringLiteral("window %1 maximised").arg(m_normalMaximised ? QStringLiteral("no longer")
                                                                                 : QStringLiteral("now"));
    }
    if (state.tileFull)
        mustCover("tileholder");
    if (state.dataFull)
        mustCover("dataholder");
    // A full tile is checked through its own holder above, so the video window has to cover the
    // screen only when no tile is full.
    if (state.videoFull && !state.tileFull)
        mustCover("videowindow");
    return wrong.join(QStringLiteral("; "));
}

QString FullScreenDriver::checkBars(const State& state, const Scene& now)
{
    QStringList wrong;
    const QRect board = now.onScreen(now.json.value(QStringLiteral("board"))) & m_screen;
    QMap<xcb_window_t, QRect> windows;
    for (const XServerQueries::ShownWindow& shown :
         XServerQueries::shownWindowsOf(m_client.process().processId(), {}))
        windows.insert(shown.id, shown.place);
    for (const QJsonValue& entry : now.json.value(QStringLiteral("bars")).toArray()) {
        QJsonArray place = entry.toArray();
        // The name stands in front of the usual five values. Taking it out leaves the array in the
        // form onScreen() reads, with the window id first.
        const QString name = place.takeAt(0).toString();
        const QRect r = now.onScreen(place);
        // A bar past its window's edge is cut off there.
        const QRect own = windows.value(xcb_window_t(place.at(0).toVariant().toLongLong()));
        if (!state.boardShown())
            wrong << QStringLiteral("board %1 at %2 while the board is not shown").arg(name, rectText(r));
        else if (!board.contains(r) || !m_screen.contains(r))
            wrong << QStringLiteral("board %1 at %2, outside the board %3 or the screen")
                         .arg(name, rectText(r), rectText(board));
        else if (!own.contains(r))
            wrong << QStringLiteral("board %1 at %2, cut off by its window at %3").arg(name, rectText(r), rectText(own));
    }
    // The data area's own full-screen control (the board's on the board)
    // shows in the content layout only; beside the videos the window's own
    // takes its place.
    const bool areaControl = state.plain() && state.layout == 3;
    const struct
    {
        const char* name;
        bool wanted;
    } controls[] = {{"boardbutton", areaControl && !state.webView}, {"databutton", areaControl && state.webView}};
    for (const auto& control : controls)
        if (now.control(control.name).isEmpty() == control.wanted)
            wrong << QStringLiteral("%1 %2").arg(QLatin1String(control.name),
                                                 control.wanted ? QStringLiteral("missing") : QStringLiteral("shown"));
    QVector<QRect> buttons;
    for (const QJsonValue& b : now.json.value(QStringLiteral("barbuttons")).toArray())
        buttons << now.onScreen(b);
    for (const char* control : {"fsbutton", "databutton", "boardbutton", "videobutton"}) {
        const QRect r = now.control(control);
        for (const QRect& b : buttons)
            if (!r.isEmpty() && r.intersects(b)) {
                wrong << QStringLiteral("%1 at %2 covers a button of the board's bars at %3")
                             .arg(QLatin1String(control), rectText(r), rectText(b));
                // One overlap is enough for each control, so a control lying over three buttons
                // gives one message.
                break;
            }
    }
    return wrong.join(QStringLiteral("; "));
}

// Unlike the checks before it, this one clicks and so changes the screen. Each entry holds the
// five place values, then whether the button is enabled, then how many tools are out of sight.
// Every menu is closed again before the next entry is tried, and the first problem ends the check.
QString FullScreenDriver::checkOverflow(const Scene& now)
{
    for (const QJsonValue& entry : now.json.value(QStringLiteral("overflow")).toArray()) {
        const QJsonArray more = entry.toArray();
        const QRect place = now.onScreen(more);
        if (!more.at(5).toBool())
            return QStringLiteral("a \"››\" at %1 is dimmed").arg(rectText(place));
        if (now.json.value(QStringLiteral("barsfit")).toBool())
            return QStringLiteral("a \"››\" at %1 although the bars fit the board").arg(rectText(place));
        const QString problem = clickAt(place.center());
        if (!problem.isEmpty())
            return problem;
        // The menu, once the X server shows it, with its entries.
        int entries = -1;
        auto menuShown = [&] {
            const Scene after = scene();
            const QJsonArray menus = after.json.value(QStringLiteral("menus")).toArray();
            entries = menus.isEmpty() ? -1 : menus.first().toArray().at(5).toInt();
            return !placeOfRole(QStringLiteral("menu"), after).isEmpty();
        };
        if (!waitUntil(menuShown, 3000))
            return QStringLiteral("the \"››\" at %1 opens nothing").arg(rectText(place));
        // The count is copied because waiting for the menu to close calls menuShown() again, which
        // overwrites entries.
        const int offered = entries;
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        if (!waitUntil([&] { return !menuShown(); }, 3000))
            return QStringLiteral("the \"››\" menu stays open after Esc");
        const int hidden = more.at(6).toInt();
        // More entries than hidden tools are accepted, fewer are not: with 4 tools hidden, 5
        // entries pass and 3 fail. A button that hides no tool is a problem in itself.
        if (hidden == 0 || offered < hidden)
            return QStringLiteral("the \"››\" at %1 offers %2 entries for %3 tools out of sight")
                .arg(rectText(place))
                .arg(std::max(offered, 0))
                .arg(hidden);
    }
    return QString();
}

QString FullScreenDriver::checkPictures(const State& state, const Scene& now)
{
    QVector<QRect> places;
    for (const QJsonValue& tile : now.json.value(QStringLiteral("tiles")).toArray()) {
        // Tiles wholly outside the screen drop out here, and partly visible ones are compared by
        // their visible part only.
        const QRect r = now.onScreen(tile) & m_screen;
        if (!r.isEmpty())
            places << r;
    }
    // Pictures under another full screen stay unseen.
    if (!state.tilesShown())
        return QString();
    if (places.isEmpty())
        return QStringLiteral("no video picture on the screen");
    QVector<QImage> first;
    for (const QRect& r : places)
        first << XServerQueries::screenPixels(r);
    // Once a picture has differed from its first pixels it stays counted, even if a later frame
    // looks like the first again. The tiles may therefore change at different moments within the
    // five seconds.
    QVector<bool> changed(places.size(), false);
    waitUntil([&] {
        bool all = true;
        for (int i = 0; i < places.size(); ++i) {
            if (!changed[i])
                changed[i] = XServerQueries::screenPixels(places[i]) != first[i];
            all = all && changed[i];
        }
        return all;
    }, 5000);
    for (int i = 0; i < places.size(); ++i)
        if (!changed[i])
            return QStringLiteral("the video picture at %1 does not change").arg(rectText(places[i]));
    return QString();
}

QString FullScreenDriver::check(const State& state)
{
    QString problem;
    Scene now;
    // The screen needs time to settle after a step, so the three passive checks are repeated on a
    // new scene until they all pass. They stop at the first problem, and if the time runs out the
    // problem of the last round is the one kept.
    waitUntil([&] {
        now = scene();
        if (!now.valid()) {
            problem = QStringLiteral("the client does not answer");
            return false;
        }
        problem = checkWindows(state, now);
        if (problem.isEmpty())
            problem = checkPlaces(state, now);
        if (problem.isEmpty())
            problem = checkBars(state, now);
        return problem.isEmpty();
    });
    if (tracing())
        qInfo().noquote() << "  windows:" << m_lastWindows << "\n  scene:"
                          << QString::fromUtf8(QJsonDocument(now.json).toJson(QJsonDocument::Compact));
    // These two run once, on the scene that passed: the first clicks, and the second has a wait of
    // its own.
    if (problem.isEmpty())
        problem = checkOverflow(now);
    if (problem.isEmpty())
        problem = checkPictures(state, now);
    // The client's count keeps growing, so only the rise since the last check belongs to this
    // step: 3 before and 5 now gives "2 X errors". It is read from a new scene to include errors
    // from the checks just made, and stored even when another problem is reported, so the next
    // step is not blamed for them.
    const int errors = scene().json.value(QStringLiteral("xerrors")).toInt();
    if (problem.isEmpty() && errors > m_xErrors)
        problem = QStringLiteral("%1 X errors").arg(errors - m_xErrors);
    m_xErrors = errors;
    return problem;
}

// ---------------------------------------------------------------------------
// Sequences

QString FullScreenDriver::reset(int layout)
{
    m_client.forget();
    m_client.send(QStringLiteral("reset %1").arg(layout));
    const QString answer = m_client.waitForPrefix(QStringLiteral("reset "));
    if (answer != QLatin1String("done"))
        return QStringLiteral("the window does not go back to its place (%1)").arg(answer);
    // check() compares the window with these two values, so they are set before it is called at
    // the end.
    m_normalPlace = kResetPlace;
    m_normalMaximised = false;
    const Scene now = scene();
    // Errors from before the reset are taken as the base and are not held against the first check.
    m_xErrors = now.json.value(QStringLiteral("xerrors")).toInt();
    // What the screen cannot show: a full screen the window still counts as on.
    for (const QJsonValue& on : now.json.value(QStringLiteral("fullflags")).toArray())
        if (on.toBool())
            return QStringLiteral("the window still records a full screen or share: %1")
                .arg(QString::fromUtf8(QJsonDocument(now.json.value(QStringLiteral("fullflags")).toArray()).toJson(QJsonDocument::Compact)));
    return check(FullScreenModel::start(layout));
}

// TALVO_ORDERS_SHOTS=DIR: the screen after each step, as
// DIR/ROW-NUMBER-STEP.png, for a look by eye.
void FullScreenDriver::takeScreenshot(int number, Step step) const
{
    const QString folder = qEnvironmentVariable("TALVO_ORDERS_SHOTS");
    if (folder.isEmpty())
        return;
    // Spaces in the row's name become underscores, so "row one" at step 2 gives a file starting
    // with "row_one-2-". The call waits for the picture to be written, and its result does not
    // affect the run.
    QString row = m_row;
    row.replace(QLatin1Char(' '), QLatin1Char('_'));
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"),
                       QStringLiteral("%1/%2-%3-%4.png").arg(folder, row).arg(number).arg(FullScreenModel::name(step))});
}

QString FullScreenDriver::run(int layout, const QVector<Step>& steps)
{
    QString problem = reset(layout);
    if (!problem.isEmpty())
        return QStringLiteral("reset: ") + problem;
    State state = FullScreenModel::start(layout);
    // A step the screen got wrong is told and the walk goes on, as the user
    // would, so that one sequence shows every fault on its way; a step that
    // cannot be taken ends it.
    QStringList found;
    for (int i = 0; i < steps.size(); ++i) {
        const Step step = steps[i];
        // The model is asked before any input is sent, so a sequence with an impossible step ends
        // without touching the client at that point.
        if (!FullScreenModel::available(state, step))
            return QStringLiteral("step %1 (%2) is not offered there").arg(i + 1).arg(FullScreenModel::name(step));
        const State next = FullScreenModel::after(state, step);
        if (tracing())
            qInfo().noquote() << "step" << i + 1 << FullScreenModel::name(step);
        problem = take(step, state);
        if (problem.isEmpty() && (step == Step::Maximise || step == Step::ShareStop)) {
            // The window manager decides where a maximised window goes.
            m_normalMaximised = true;
            QRect last;
            // The place is taken as final when two polls in a row find the same non-empty
            // rectangle; since last starts out null, the first poll can never end the wait. The
            // place found becomes the expected one, so for these steps check() proves that the
            // window stays there and is maximised, not that the place itself is right.
            waitUntil([&] {
                const QRect now = placeOfRole(QStringLiteral("window"), scene());
                const bool settled = !now.isEmpty() && now == last;
                last = now;
                QThread::msleep(200);
                return settled;
            });
            m_normalPlace = last;
        }
        const bool taken = problem.isEmpty();
        if (taken)
            problem = check(next);
        // Taken after the check, so the picture shows the settled screen, and taken for a failed
        // step too.
        takeScreenshot(i + 1, step);
        if (!problem.isEmpty())
            found << QStringLiteral("step %1 (%2): %3").arg(i + 1).arg(FullScreenModel::name(step), problem);
        if (!taken)
            break;
        // The walk goes on from the state the model expects, even if the screen differed, so later
        // steps are judged against the model and not against the fault.
        state = next;
    }
    return found.join(QStringLiteral("\n   "));
}
