/*
 * Models the meeting client's full screens as a pure state machine: available() says which steps a
 * state offers, after() gives the state that follows, and expectedWindows() turns a state into the
 * window roles and counts that belong to it. Nothing here touches a window or remembers a state,
 * so the caller carries the State from step to step. after() does not check available(), so the
 * caller has to ask first. allSequences() and randomWalks() build their step lists with that same
 * pair.
 */
#include "FullScreenModel.h"

#include <QRandomGenerator>

using Step = FullScreenModel::Step;
using State = FullScreenModel::State;

namespace {

// allSteps(), name() and fromName() all read this table, so a step missing here would never be
// generated and would have no name. The order of the rows fixes the order of allSequences() and
// which walks a seed gives.
const struct
{
    Step step;
    const char* name;
} kNames[] = {
    {Step::WindowFullButton, "fsbutton"}, {Step::VideoFullButton, "videobutton"},
    {Step::DataFullButton, "databutton"}, {Step::Escape, "esc"},
    {Step::BoardDoubleClick, "dblboard"}, {Step::ExitBar, "exitbar"},
    {Step::TileDoubleClick, "dbltile"}, {Step::TileMenu, "menutile"},
    {Step::Layout1, "layout1"}, {Step::Layout2, "layout2"},
    {Step::Layout3, "layout3"}, {Step::MinimumSize, "minsize"},
    {Step::Maximise, "maximise"}, {Step::ShareStart, "sharestart"},
    {Step::ShareStop, "sharestop"}, {Step::WebShare, "webshare"},
    {Step::BoardTab, "boardtab"}, {Step::WebTab, "webtab"},
};

// The data area and its tabs are on the screen.
bool dataInWindow(const State& s)
{
    // Layout 2 shows the tiles alone, so it offers neither the tabs nor a web share.
    return s.plain() && (s.layout == 1 || s.layout == 3);
}

// Leaving the data area's full screen ends the bar's full screen too, and
// in the integrated layout that is the window's.
void leaveDataFullScreen(State& s)
{
    // Example: the window full screen in layout 1, then two double clicks on the board. The first
    // sets dataFull over windowFull, the second clears both, so the plain window is back.
    s.dataFull = false;
    s.windowFull = false;
}

} // namespace

// Compares every field; a field added to State has to be added here too, or differing states pass
// as equal.
bool State::operator==(const State& o) const
{
    return layout == o.layout && size == o.size && windowFull == o.windowFull && videoFull == o.videoFull
           && dataFull == o.dataFull && tileFull == o.tileFull && share == o.share && web == o.web
           && webView == o.webView;
}

// The data area's full screen over the window's own leaves the window
// under it.
bool State::windowShown() const
{
    // A share, the videos or a tile hide the window even when it is full screen itself; windowFull
    // counts only together with dataFull.
    return !share && !videoFull && !tileFull && (!dataFull || windowFull);
}

// The data area's full screen shows the board whatever the layout, unless the web page has its
// place.
bool State::boardShown() const
{
    return !share && !tileFull && !videoFull && !webView && (dataFull || layout == 1 || layout == 3);
}

// A share, a tile or the videos at full screen show tiles in any layout. Otherwise the data area's
// full screen hides them, and layout 3 has none.
bool State::tilesShown() const
{
    return share || tileFull || videoFull || (!dataFull && (layout == 1 || layout == 2));
}

// A full-screen tile alone brings no bar, so ExitBar is not offered for it. Over the window's or
// the videos' full screen that bar stays, and ExitBar then ends both.
bool State::barShown() const
{
    return !share && (windowFull || videoFull || dataFull);
}

const QVector<Step>& FullScreenModel::allSteps()
{
    static const QVector<Step> steps = [] {
        QVector<Step> all;
        for (const auto& entry : kNames)
            all << entry.step;
        return all;
    }();
    return steps;
}

QString FullScreenModel::name(Step step)
{
    for (const auto& entry : kNames)
        if (entry.step == step)
            return QLatin1String(entry.name);
    return QString();
}

// Names match exactly, case included; on a miss *step keeps its old value.
bool FullScreenModel::fromName(const QString& name, Step* step)
{
    for (const auto& entry : kNames) {
        if (name == QLatin1String(entry.name)) {
            *step = entry.step;
            return true;
        }
    }
    return false;
}

QString FullScreenModel::sequenceText(const QVector<Step>& steps)
{
    QStringList names;
    for (Step step : steps)
        names << name(step);
    return names.join(QLatin1Char(' '));
}

QVector<Step> FullScreenModel::sequenceFromText(const QString& text)
{
    QVector<Step> steps;
    // A run of blanks and commas counts as one separator, so "esc, layout2" gives two steps.
    for (const QString& word : text.split(QRegExp(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts)) {
        Step step;
        if (!fromName(word, &step))
            return {};
        steps << step;
    }
    return steps;
}

State FullScreenModel::start(int layout)
{
    State s;
    s.layout = layout;
    return s;
}

bool FullScreenModel::available(const State& s, Step step)
{
    switch (step) {
    case Step::WindowFullButton:
        return s.plain() && s.layout == 1;
    case Step::VideoFullButton:
        return s.plain() && s.layout == 2;
    case Step::DataFullButton:
        return s.plain() && s.layout == 3;
    // Offered in every state, even with nothing full screen, where after() changes nothing.
    case Step::Escape:
        return true;
    case Step::BoardDoubleClick:
        return s.boardShown();
    case Step::ExitBar:
        return s.barShown();
    case Step::TileDoubleClick:
    case Step::TileMenu:
        return s.tilesShown();
    case Step::Layout1:
    case Step::Layout2:
    case Step::Layout3:
    case Step::MinimumSize:
    case Step::ShareStart:
        return s.plain();
    case Step::Maximise:
        return s.plain() && s.size != Size::Maximised;
    // A tile at full screen has to be left before the share can be stopped.
    case Step::ShareStop:
        return s.share && !s.tileFull;
    // No step clears web, so a sequence can share a page only once; the tabs then switch the view.
    case Step::WebShare:
        return dataInWindow(s) && !s.web;
    case Step::BoardTab:
        return dataInWindow(s) && s.webView;
    case Step::WebTab:
        return dataInWindow(s) && s.web && !s.webView;
    }
    return false;
}

State FullScreenModel::after(const State& before, Step step)
{
    State s = before;
    switch (step) {
    case Step::WindowFullButton:
        s.windowFull = true;
        break;
    case Step::VideoFullButton:
        s.videoFull = true;
        break;
    case Step::DataFullButton:
        s.dataFull = true;
        break;
    // Example: videos full screen in layout 2, then a tile over them. The first Esc clears
    // tileFull and the videos are back, the second clears videoFull.
    case Step::Escape:
        // The innermost full screen goes.
        if (s.tileFull)
            s.tileFull = false;
        else if (s.dataFull)
            leaveDataFullScreen(s);
        else if (s.videoFull)
            s.videoFull = false;
        else
            s.windowFull = false;
        break;
    case Step::BoardDoubleClick:
        // The board's own full-screen report toggles the data area's.
        if (s.dataFull)
            leaveDataFullScreen(s);
        else
            s.dataFull = true;
        break;
    case Step::ExitBar:
        s.windowFull = s.videoFull = s.dataFull = s.tileFull = false;
        break;
    case Step::TileDoubleClick:
    case Step::TileMenu:
        s.tileFull = !s.tileFull;
        break;
    case Step::Layout1:
        s.layout = 1;
        break;
    case Step::Layout2:
        s.layout = 2;
        break;
    case Step::Layout3:
        s.layout = 3;
        break;
    case Step::MinimumSize:
        s.size = Size::Minimum;
        break;
    case Step::Maximise:
        s.size = Size::Maximised;
        break;
    case Step::ShareStart:
        s.share = true;
        break;
    case Step::ShareStop:
        // The window comes back maximised after a share.
        s.share = false;
        // This holds for a window that was at its least size too, so Maximise is not offered again
        // until MinimumSize.
        s.size = Size::Maximised;
        break;
    case Step::WebShare:
        s.web = s.webView = true;
        break;
    case Step::BoardTab:
        s.webView = false;
        break;
    case Step::WebTab:
        s.webView = true;
        break;
    }
    return s;
}

QMap<QString, int> FullScreenModel::expectedWindows(const State& s)
{
    QMap<QString, int> roles;
    if (s.windowShown()) {
        roles.insert(QStringLiteral("window"), 1);
        roles.insert(QStringLiteral("frame"), 4);
    }
    if (s.barShown())
        roles.insert(QStringLiteral("bar"), 1);
    // The board's bars float in a holder of their own over a board that
    // covers the screen.
    if ((s.windowFull || s.dataFull) && s.boardShown())
        roles.insert(QStringLiteral("barholder"), 1);
    if (s.tileFull)
        roles.insert(QStringLiteral("tileholder"), 1);
    // Unlike the video window below, the holder does not depend on tileFull.
    if (s.dataFull)
        roles.insert(QStringLiteral("dataholder"), 1);
    if (s.videoFull && !s.tileFull)
        roles.insert(QStringLiteral("videowindow"), 1);
    if (s.share) {
        roles.insert(QStringLiteral("sharebar"), 1);
        roles.insert(QStringLiteral("videopopup"), 1);
    }
    return roles;
}

// Grows the sequences breadth first, one step a round. From start(1) twelve steps are offered, so
// length 1 gives twelve sequences; the number multiplies with each further step, so length has to
// stay small.
QVector<QVector<Step>> FullScreenModel::allSequences(const State& from, int length)
{
    // One empty sequence is the seed, and is also the result for length 0. done[j] and states[j]
    // belong together: both lists must grow in the same order.
    QVector<QVector<Step>> done{{}};
    QVector<State> states{from};
    for (int i = 0; i < length; ++i) {
        QVector<QVector<Step>> longer;
        QVector<State> reached;
        for (int j = 0; j < done.size(); ++j) {
            for (Step step : allSteps()) {
                if (!available(states[j], step))
                    continue;
                longer << (done[j] + QVector<Step>{step});
                reached << after(states[j], step);
            }
        }
        done = longer;
        states = reached;
    }
    return done;
}

QVector<QVector<Step>> FullScreenModel::randomWalks(const State& from, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<QVector<Step>> walks;
    for (int i = 0; i < count; ++i) {
        // bounded(4) gives 0 to 3, hence 3 to 6 steps.
        const int length = 3 + int(random.bounded(4));
        QVector<Step> walk;
        State s = from;
        for (int j = 0; j < length; ++j) {
            QVector<Step> offered;
            for (Step step : allSteps())
                if (available(s, step))
                    offered << step;
            // offered is never empty, since Escape is always available; without that, at() would
            // have nothing to pick.
            const Step step = offered.at(int(random.bounded(offered.size())));
            walk << step;
            s = after(s, step);
        }
        walks << walk;
    }
    return walks;
}
