#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

// Works through a list of ids a slice of time at a time, so that a long list
// of costly steps never holds the event loop for longer than one slice and
// one step. Each slice runs on a turn of its own, from the turn after start(),
// with whatever else arrived in between handled first; a slice of 0 ms runs
// one step per turn.
class SlicedRun : public QObject
{
    Q_OBJECT

public:
    // A step answers false to end the run there.
    using Step = std::function<bool(int id)>;

    SlicedRun(qint64 sliceMs, QObject* parent);

    // Replaces a run in progress.
    void start(std::deque<int> ids, Step step);
    void cancel();
    bool isRunning() const { return !m_ids.empty(); }

private:
    void runSlice();

    const qint64 m_sliceMs;
    std::deque<int> m_ids;
    Step m_step;
    QTimer m_next;
};
