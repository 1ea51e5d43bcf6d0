#include "RandomWalk.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include "ClientMeeting.h"

using XServerQueries::TopLevel;

using XServerQueries::xdotool;

namespace {

// Generous, for a machine busy with other tests.
const int kAnswerMs = 30000;
// How long a scene may go on changing after a step before it is checked.
const int kSettleLooks = 12;
const int kLookIntervalMs = 250;
// What Qt gives a window that was shown before anyone sized it.
const QSize kQtDefaultSize(640, 480);
// The main window's shadow strips are windows of their own that reach this
// far past its edges, so past the screen's edges when it fills the screen.
const int kShadowReach = 10;
// The farthest a drag goes, in each direction.
const int kDragReach = 300;

QStringList moveTo(const QPoint& at)
{
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())};
}

// Kinds whose every point takes a click, not only the middle.
bool wide(const QString& kind)
{
    static const QStringList kinds{QStringLiteral("window"), QStringLiteral("xwindow"), QStringLiteral("blocked"),
                                   QStringLiteral("area"),   QStringLiteral("board"),   QStringLiteral("tile"),
                                   QStringLiteral("titlebar")};
    return kinds.contains(kind);
}

// Kinds whose drag moves their window: a dialog by its face, the main
// window by its title bar and the logo beside it.
bool movesWindow(const QString& kind)
{
    return kind == QLatin1String("window") || kind == QLatin1String("titlebar");
}

QString placeText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

RandomWalk::RandomWalk(quint32 seed, const QVector<Participant>& participants, bool windowManager)
    : m_random(seed), m_participants(participants), m_xErrors(participants.size(), 0),
      m_windowManager(windowManager), m_screen(XServerQueries::rootArea())
{
    settle();
    record(check(m_scene));
}

void RandomWalk::replay(const QStringList& steps)
{
    m_script = steps;
}

bool RandomWalk::step()
{
    if (m_stopped)
        return false;
    QString action;
    if (!m_script.isEmpty())
        action = m_script.takeFirst().trimmed().remove(QRegularExpression(QStringLiteral("^\\d+\\.\\s*")));
    else
        action = choose(m_scene);
    m_steps << QStringLiteral("%1. %2").arg(m_steps.size() + 1).arg(action);
    if (!perform(action))
        m_steps.last() += QStringLiteral(" (xdotool failed)");
    settle();
    return record(check(m_scene));
}

// Keeps what broke that had not broken before (the same check of another
// window or at another place counts as the same); false when there was any.
bool RandomWalk::record(const QStringList& broken)
{
    bool fresh = false;
    for (const QString& failure : broken) {
        const QString kind = QString(failure).replace(QRegularExpression(QStringLiteral("-?\\d+")), QStringLiteral("#"));
        if (m_known.contains(kind))
            continue;
        m_known << kind;
        m_failures << QStringLiteral("after step %1: %2").arg(m_steps.size()).arg(failure);
        fresh = true;
    }
    for (const Participant& participant : qAsConst(m_participants))
        m_stopped = m_stopped || participant.client->process().state() != QProcess::Running;
    return !fresh;
}

// ---------------------------------------------------------------------------
// What is on the screen

RandomWalk::Scene RandomWalk::look()
{
    Scene scene;
    scene.windows = XServerQueries::topLevels();
    for (const TopLevel& window : qAsConst(scene.windows))
        if (window.viewable)
            scene.text += QStringLiteral("%1 %2\n").arg(window.outer).arg(placeText(window.outerRect));
    for (int i = 0; i < m_participants.size(); ++i)
        scene.complete = listTargets(i, scene) && scene.complete;
    addUnlistedWindows(scene);
    scene.targets.erase(std::remove_if(scene.targets.begin(), scene.targets.end(),
                                       [this, &scene](const Target& target) {
                                           return avoided(scene, target.place.center());
                                       }),
                        scene.targets.end());
    return scene;
}

// Looks until two looks a moment apart agree: what a step started (a
// pop-up, an answer from the room, a window moving into place) is over.
void RandomWalk::settle()
{
    Scene scene = look();
    for (int i = 0; i < kSettleLooks && scene.complete; ++i) {
        QTest::qWait(kLookIntervalMs);
        Scene next = look();
        const bool same = next.text == scene.text;
        scene = next;
        if (same)
            break;
    }
    m_scene = scene;
}

bool RandomWalk::listTargets(int participant, Scene& scene) const
{
    ClientProcess& client = *m_participants[participant].client;
    if (client.process().state() != QProcess::Running)
        return false;
    client.forget();
    client.send(QStringLiteral("clickables"));
    if (client.waitForPrefix(QStringLiteral("clickables "), kAnswerMs).isEmpty())
        return false;
    for (const QString& line : client.lines())
        readListing(participant, line, scene);
    return true;
}

// One line of a client's listing (meetingclientwalk.h): "shown", "avoid"
// and "clickable" lines; places in a window's pixels become the root's.
void RandomWalk::readListing(int participant, const QString& line, Scene& scene) const
{
    const QStringList fields = line.split(QLatin1Char(' '));
    const QString& kind = fields[0];
    if (kind != QLatin1String("shown") && kind != QLatin1String("avoid") && kind != QLatin1String("clickable"))
        return;
    scene.text += m_participants[participant].name + line + QLatin1Char('\n');
    if (kind == QLatin1String("shown") && fields.size() >= 4) {
        scene.windowNames[fields[1].toUInt()] = line.section(QLatin1Char(' '), 3);
        if (fields[2] == QLatin1String("blocked"))
            scene.blocked << fields[1].toUInt();
        return;
    }
    const int first = kind == QLatin1String("avoid") ? 1 : 2; // where WINDOW X Y W H start
    if (fields.size() < first + 5)
        return;
    const TopLevel* top = topLevelOf(scene, fields[first].toUInt());
    if (!top)
        return;
    const QRect place(top->innerRect.topLeft() + QPoint(fields[first + 1].toInt(), fields[first + 2].toInt()),
                      QSize(fields[first + 3].toInt(), fields[first + 4].toInt()));
    if (kind == QLatin1String("avoid")) {
        scene.avoided << place;
        return;
    }
    const TopLevel* shown = windowAt(scene, place.center());
    if (shown && shown->outer == top->outer)
        scene.targets << Target{participant, fields[1], top->inner, place, line.section(QLatin1Char(' '), 7)};
}

// Windows of ours that the X server shows and no client offers: those a
// modal dialog or a pop-up blocks (a click there is a user's too), and any
// that the client does not know it shows.
void RandomWalk::addUnlistedWindows(Scene& scene) const
{
    for (const TopLevel& window : qAsConst(scene.windows)) {
        const int participant = owner(window);
        const bool blocked = scene.blocked.contains(window.inner);
        if (!window.viewable || participant < 0 || (scene.windowNames.contains(window.inner) && !blocked))
            continue;
        Target target;
        target.participant = participant;
        target.kind = blocked ? QStringLiteral("blocked") : QStringLiteral("xwindow");
        target.window = window.inner;
        target.place = window.innerRect & m_screen;
        target.what = scene.windowNames.value(window.inner, QStringLiteral("window its client does not show"));
        const TopLevel* shown = windowAt(scene, target.place.center());
        if (!target.place.isEmpty() && shown && shown->outer == window.outer)
            scene.targets << target;
    }
}

int RandomWalk::owner(const TopLevel& window) const
{
    for (int i = 0; i < m_participants.size(); ++i)
        if (window.pid && qint64(window.pid) == m_participants[i].client->process().processId())
            return i;
    return -1;
}

// The window the X server shows on top at that point.
const TopLevel* RandomWalk::windowAt(const Scene& scene, const QPoint& at) const
{
    if (!m_screen.contains(at))
        return nullptr;
    for (int i = scene.windows.size() - 1; i >= 0; --i)
        if (scene.windows[i].viewable && scene.windows[i].outerRect.contains(at))
            return &scene.windows[i];
    return nullptr;
}

const TopLevel* RandomWalk::topLevelOf(const Scene& scene, xcb_window_t window) const
{
    for (const TopLevel& top : scene.windows)
        if (top.inner == window && top.viewable)
            return &top;
    return nullptr;
}

QString RandomWalk::nameOf(const Scene& scene, const TopLevel& window) const
{
    const int participant = owner(window);
    const QString who = participant < 0 ? QStringLiteral("?") : m_participants[participant].name;
    return who + QStringLiteral("'s ") + scene.windowNames.value(window.inner, QStringLiteral("unlisted window"));
}

// ---------------------------------------------------------------------------
// Steps, written as "ACTION ARGUMENTS | what it aimed at"

QString RandomWalk::choose(const Scene& scene)
{
    const int roll = pick(100);
    if (roll < 12)
        return QStringLiteral("key Escape");
    if (roll < 18 || scene.targets.isEmpty())
        return bringForward();
    const Target& target = scene.targets[pick(scene.targets.size())];
    const QString aim = QStringLiteral(" | %1: %2 %3").arg(m_participants[target.participant].name, target.kind,
                                                          target.what);
    const QPoint at = pointIn(target, scene);
    const QString point = QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
    if (roll < 60)
        return QStringLiteral("click 1 ") + point + aim;
    if (roll < 67)
        return QStringLiteral("click 3 ") + point + aim;
    if (roll < 82)
        return QStringLiteral("doubleclick ") + point + aim;
    if (roll < 87)
        return pick(4) == 0 ? QStringLiteral("hover %1 0 | the screen's top edge").arg(pick(m_screen.width()))
                            : QStringLiteral("hover ") + point + aim;
    const QPoint to = dragEnd(target, scene, at);
    return QStringLiteral("drag %1 %2 %3").arg(point).arg(to.x()).arg(to.y()) + aim;
}

// A participant's windows brought forward: the way to reach a client whose
// windows lie under another's on a screen without a window manager, where a
// user would have none either.
QString RandomWalk::bringForward()
{
    return QStringLiteral("raise ") + m_participants[pick(m_participants.size())].name;
}

// A point of the target where the target is on top: the middle, or for a
// wide target any point the X server shows of its window.
QPoint RandomWalk::pointIn(const Target& target, const Scene& scene)
{
    const QPoint middle = target.place.center();
    if (!wide(target.kind))
        return middle;
    const QPoint at = target.place.topLeft() + QPoint(pick(target.place.width()), pick(target.place.height()));
    const TopLevel* shown = windowAt(scene, at);
    const TopLevel* own = topLevelOf(scene, target.window);
    return shown && own && shown->outer == own->outer && !avoided(scene, at) ? at : middle;
}

bool RandomWalk::avoided(const Scene& scene, const QPoint& at) const
{
    for (const QRect& place : scene.avoided)
        if (place.contains(at))
            return true;
    return false;
}

// Where a drag from that point ends: on the screen, and where it moves a
// window, with the whole window still on it.
QPoint RandomWalk::dragEnd(const Target& target, const Scene& scene, const QPoint& from)
{
    QPoint by(pick(2 * kDragReach + 1) - kDragReach, pick(2 * kDragReach + 1) - kDragReach);
    const TopLevel* own = topLevelOf(scene, target.window);
    if (own && movesWindow(target.kind)) {
        const QRect window = own->outerRect;
        by.setX(qBound(qMin(0, m_screen.left() - window.left()), by.x(), qMax(0, m_screen.right() - window.right())));
        by.setY(qBound(qMin(0, m_screen.top() - window.top()), by.y(), qMax(0, m_screen.bottom() - window.bottom())));
    }
    const QPoint to = from + by;
    return QPoint(qBound(m_screen.left(), to.x(), m_screen.right()), qBound(m_screen.top(), to.y(), m_screen.bottom()));
}

bool RandomWalk::perform(const QString& action)
{
    const QStringList words = action.section(QLatin1Char('|'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    auto number = [&words](int i) { return words.value(i).toInt(); };
    if (verb == QLatin1String("key"))
        return xdotool({QStringLiteral("key"), words.value(1)});
    if (verb == QLatin1String("raise"))
        return raise(words.value(1));
    if (verb == QLatin1String("hover"))
        return xdotool(moveTo(QPoint(number(1), number(2))));
    if (verb == QLatin1String("click"))
        return xdotool(moveTo(QPoint(number(2), number(3))) << QStringLiteral("click") << words.value(1));
    if (verb == QLatin1String("doubleclick"))
        return xdotool(moveTo(QPoint(number(1), number(2)))
                       << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("2")
                       << QStringLiteral("--delay") << QStringLiteral("80") << QStringLiteral("1"));
    if (verb == QLatin1String("drag"))
        return drag(QPoint(number(1), number(2)), QPoint(number(3), number(4)));
    return false;
}

// Pressed, moved there in a few steps as a hand moves, released.
bool RandomWalk::drag(const QPoint& from, const QPoint& to)
{
    QStringList arguments = moveTo(from) << QStringLiteral("mousedown") << QStringLiteral("1");
    const int parts = 5;
    for (int i = 1; i <= parts; ++i)
        arguments << QStringLiteral("sleep") << QStringLiteral("0.03") << moveTo(from + (to - from) * i / parts);
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    return xdotool(arguments);
}

// Under a window manager the main window is activated, which brings its
// dialogs along; without one each of the participant's windows is raised
// in the order they had.
bool RandomWalk::raise(const QString& name)
{
    int participant = -1;
    for (int i = 0; i < m_participants.size(); ++i)
        if (m_participants[i].name == name)
            participant = i;
    bool done = participant >= 0;
    for (const TopLevel& window : qAsConst(m_scene.windows)) {
        if (!window.viewable || owner(window) != participant)
            continue;
        const QString id = QString::number(window.inner);
        if (!m_windowManager)
            done = xdotool({QStringLiteral("windowraise"), id}) && done;
        else if (m_scene.windowNames.value(window.inner).startsWith(QLatin1String("IxoMeeting")))
            done = xdotool({QStringLiteral("windowactivate"), id}) && done;
    }
    return done;
}

// ---------------------------------------------------------------------------
// Checks

QStringList RandomWalk::check(const Scene& scene)
{
    QStringList broken;
    for (int i = 0; i < m_participants.size(); ++i)
        broken << checkClient(i);
    broken << checkWindows(scene) << checkCovered(scene);
    for (int i = 0; i < m_participants.size(); ++i)
        broken << checkTitleBar(i, scene);
    broken.removeAll(QString());
    return broken;
}

QString RandomWalk::checkClient(int participant)
{
    ClientProcess& client = *m_participants[participant].client;
    const QString& name = m_participants[participant].name;
    if (client.process().state() != QProcess::Running) {
        return client.process().exitStatus() == QProcess::CrashExit
                   ? QStringLiteral("%1's client crashed").arg(name)
                   : QStringLiteral("%1's client ended with code %2").arg(name).arg(client.process().exitCode());
    }
    const QString token = QString::number(++m_pings);
    client.forget();
    client.send(QStringLiteral("ping ") + token);
    if (client.waitForPrefix(QStringLiteral("pong "), kAnswerMs) != token)
        return QStringLiteral("%1's client does not answer").arg(name);
    const int errors = answerTo(client, QStringLiteral("xerrors"), QStringLiteral("xerrors")).toInt();
    if (errors > m_xErrors[participant]) {
        const int earlier = m_xErrors[participant];
        m_xErrors[participant] = errors;
        return QStringLiteral("%1's client reported %2 X errors").arg(name).arg(errors - earlier);
    }
    return QString();
}

QStringList RandomWalk::checkWindows(const Scene& scene) const
{
    QStringList broken;
    for (const TopLevel& window : scene.windows) {
        if (!window.viewable || owner(window) < 0)
            continue;
        if (window.innerRect.size() == kQtDefaultSize)
            broken << QStringLiteral("%1 has Qt's default size: %2").arg(nameOf(scene, window),
                                                                        placeText(window.innerRect));
        if (!onScreen(scene, window))
            broken << QStringLiteral("%1 lies outside the screen: %2").arg(nameOf(scene, window),
                                                                          placeText(window.outerRect));
    }
    return broken;
}

// Within the screen, but for the main window's shadow strips and the bars
// of the full screen and the desktop share, which slide up over the
// screen's top edge and leave a strip for the pointer to bring them down.
// A window manager may push a strip of a window at the screen's edge
// aside, a little further out: it is shade, nothing to reach.
bool RandomWalk::onScreen(const Scene& scene, const TopLevel& window) const
{
    const int r = kShadowReach;
    if (m_screen.adjusted(-r, -r, r, r).contains(window.outerRect))
        return true;
    const QString name = scene.windowNames.value(window.inner);
    if (name.startsWith(QLatin1String("Frame")))
        return window.outerRect.intersects(m_screen);
    const bool slides = name.startsWith(QLatin1String("dockfullwidget")) || name.startsWith(QLatin1String("dockWidget"));
    const QRect place = window.outerRect;
    return slides && place.bottom() >= m_screen.top() && place.left() >= m_screen.left()
           && place.right() <= m_screen.right();
}

// What takes a client's clicks now (its modal dialog, its open pop-up) is
// not covered by a window of its own that it blocks: the user could no
// longer reach that client at all.
QStringList RandomWalk::checkCovered(const Scene& scene) const
{
    QStringList broken;
    for (int lower = 0; lower < scene.windows.size(); ++lower) {
        const TopLevel& reachable = scene.windows[lower];
        if (!reachable.viewable || owner(reachable) < 0 || scene.blocked.contains(reachable.inner)
            || !scene.windowNames.contains(reachable.inner))
            continue;
        for (int upper = lower + 1; upper < scene.windows.size(); ++upper) {
            const TopLevel& cover = scene.windows[upper];
            if (cover.viewable && scene.blocked.contains(cover.inner) && owner(cover) == owner(reachable)
                && cover.outerRect.intersects(reachable.outerRect))
                broken << QStringLiteral("%1, which takes the clicks, lies under %2, which it blocks")
                              .arg(nameOf(scene, reachable), scene.windowNames.value(cover.inner));
        }
    }
    return broken;
}

// Unless the window fills the screen (its full screen) or is not shown (a
// desktop share), its title bar is shown and lies on the screen.
QString RandomWalk::checkTitleBar(int participant, const Scene& scene)
{
    ClientProcess& client = *m_participants[participant].client;
    const QStringList words = answerTo(client, QStringLiteral("titlearea"), QStringLiteral("titlearea"))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const TopLevel* main = topLevelOf(scene, words.value(0).toUInt());
    if (!main || main->innerRect == m_screen)
        return QString();
    const QString& name = m_participants[participant].name;
    if (words.value(1) == QLatin1String("hidden"))
        return QStringLiteral("%1's main window shows no title bar at %2").arg(name, placeText(main->innerRect));
    const QRect title(main->innerRect.topLeft() + QPoint(words.value(1).toInt(), words.value(2).toInt()),
                      QSize(words.value(3).toInt(), words.value(4).toInt()));
    if (!m_screen.contains(title))
        return QStringLiteral("%1's title bar lies outside the screen: %2").arg(name, placeText(title));
    return QString();
}
