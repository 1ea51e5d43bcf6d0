#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// What a user can do about the meeting window's full screens, and what the
// screen must show after each step: the window's full screen, the videos'
// (video layout only), the data area's, one tile's, the three layouts, the
// window's size, a desktop share and a shared web page in the data area
// beside the board. A state says which are on; a step is offered only where
// the user can take it (its control is on the screen).
class FullScreenModel
{
public:
    enum class Step {
        WindowFullButton,  // the window's full-screen button
        VideoFullButton,   // the video layout's full-screen control
        DataFullButton,    // the data area's full-screen control (the board's own on the board)
        Escape,            // Esc, wherever the keyboard is
        BoardDoubleClick,  // a double click on the board
        ExitBar,           // the pointer at the top, then the bar's exit button
        TileDoubleClick,   // a double click on a tile
        TileMenu,          // the tile menu's full-screen entry
        Layout1,           // the layout chooser's three entries
        Layout2,
        Layout3,
        MinimumSize,       // the window normal at its least size
        Maximise,          // the title bar's maximise button
        ShareStart,        // the desktop share started
        ShareStop,         // the share bar's stop button
        WebShare,          // a web page shared; the data area shows it
        BoardTab,          // the data area's board tab
        WebTab,            // the data area's web tab
    };
    enum class Size { Placed, Minimum, Maximised };

    struct State
    {
        int layout = 1;
        Size size = Size::Placed;
        bool windowFull = false;
        bool videoFull = false;
        bool dataFull = false;
        bool tileFull = false;
        bool share = false;
        bool web = false;      // a web page is shared
        bool webView = false;  // and the data area shows it, not the board

        bool operator==(const State& other) const;
        bool anyFull() const { return windowFull || videoFull || dataFull || tileFull; }
        // Nothing full screen, no desktop share: the window's own controls.
        bool plain() const { return !anyFull() && !share; }
        // What the screen shows.
        bool windowShown() const;
        bool boardShown() const;
        bool tilesShown() const;
        bool barShown() const;
        // The window takes its normal place (not any full screen).
        bool windowPlaced() const { return windowShown() && !windowFull; }
    };

    static const QVector<Step>& allSteps();
    static QString name(Step step);
    // The step of that name; false when there is none.
    static bool fromName(const QString& name, Step* step);
    static QString sequenceText(const QVector<Step>& steps);
    // Steps by name, blank- or comma-separated; empty on an unknown name.
    static QVector<Step> sequenceFromText(const QString& text);

    static State start(int layout);
    static bool available(const State& state, Step step);
    static State after(const State& state, Step step);
    // The top-level windows the state shows, by role, with their count.
    static QMap<QString, int> expectedWindows(const State& state);

    // Every sequence of length steps that the user can take from start.
    static QVector<QVector<Step>> allSequences(const State& start, int length);
    // count walks of 3 to 6 steps from start, each step drawn among those
    // offered; the same seed gives the same walks.
    static QVector<QVector<Step>> randomWalks(const State& start, int count, quint32 seed);
};
