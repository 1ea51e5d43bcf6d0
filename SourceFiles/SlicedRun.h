#pragma once

#include <QObject>

#include <deque>
#include <functional>

// Works through a list of ids a slice of time at a time, so that a long list
// of costly steps never holds the event loop for longer than one slice and
// one step. Each slice runs on a turn of its own, from the turn after start(),
// with whatever else arrived in between handled first; a slice of 0 ms runs
// one step per turn. A slice is a queued call, so it waits behind the events
// already queued, as the engine's events are.
class SlicedRun : public QObject
{
    Q_OBJECT

public:
    // The slice every run of the window takes: long enough for a few dozen
    // costly steps, short enough that input, paint and network events in
    // between are not held up.
    static constexpr qint64 kSliceMs = 10;

    // A step answers false to end the run there.
    using Step = std::function<bool(int id)>;
    using Callback = std::function<void()>;

    explicit SlicedRun(QObject* parent);
    SlicedRun(qint64 sliceMs, QObject* parent);

    // Replaces a run in progress; done is called once when the run ends by
    // itself (its last step ran, or a step ended it) or is finished now,
    // never after cancel() or a replacing start(). A run without ids ends
    // on the next turn.
    void start(std::deque<int> ids, Step step, Callback done = Callback());
    // Runs the remaining steps at once, then done.
    void finishNow();
    // Runs the next slice at once, as when the caller cannot wait a turn;
    // the rest follows on later turns.
    void sliceNow();
    void cancel();
    bool isRunning() const { return m_running; }
    // Called after each slice that ran a step, before the run goes on or
    // ends: for what is shown once per slice rather than once per step.
    void setAfterSlice(Callback afterSlice) { m_afterSlice = std::move(afterSlice); }

private:
    // The next slice on the next turn, after the events already queued;
    // disarm() drops a slice asked for.
    void arm();
    void disarm() { ++m_armed; }
    void runSlice();
    // Runs steps until the run ends or, when sliced, the slice is used up;
    // true when the run has ended.
    bool runSteps(bool sliced);
    void end(bool completed);

    const qint64 m_sliceMs;
    std::deque<int> m_ids;
    Step m_step;
    Callback m_done;
    Callback m_afterSlice;
    bool m_running = false;
    // Counts start() calls, so that a step or callback that restarts the
    // run is noticed by the slice that called it.
    quint64 m_generation = 0;
    quint64 m_armed = 0;
};
