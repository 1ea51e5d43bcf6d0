/*
 * Drives a queue of ids through a step function by queued calls to itself. start() arms a turn,
 * runSlice() works until its time is used up and arms the next, and the last one reaches end(),
 * which calls done. Two counters guard this: m_armed voids queued turns that were superseded, and
 * m_generation tells a running loop that a step or callback replaced or cancelled the run.
 */
#include "SlicedRun.h"

#include <QElapsedTimer>

SlicedRun::SlicedRun(QObject* parent)
    : SlicedRun(kSliceMs, parent)
{
}

SlicedRun::SlicedRun(qint64 sliceMs, QObject* parent)
    : QObject(parent)
    , m_sliceMs(sliceMs)
{
}

void SlicedRun::arm()
{
    // The queued call remembers this number; a later arm() or disarm() moves m_armed on, and the
    // older call then does nothing.
    const quint64 armed = ++m_armed;
    QMetaObject::invokeMethod(
        this,
        [this, armed] {
            if (armed == m_armed)
                runSlice();
        },
        Qt::QueuedConnection);
}

void SlicedRun::start(std::deque<int> ids, Step step, Callback done)
{
    ++m_generation;
    m_ids = std::move(ids);
    m_step = std::move(step);
    m_done = std::move(done);
    m_running = true;
    arm();
}

void SlicedRun::cancel()
{
    ++m_generation;
    m_ids.clear();
    m_done = Callback();
    m_running = false;
    disarm();
}

void SlicedRun::finishNow()
{
    if (!m_running)
        return;
    disarm();
    runSteps(false);
}

void SlicedRun::sliceNow()
{
    if (!m_running)
        return;
    disarm();
    runSlice();
}

void SlicedRun::runSlice()
{
    if (m_running && !runSteps(true))
        arm();
}

bool SlicedRun::runSteps(bool sliced)
{
    const quint64 generation = m_generation;
    QElapsedTimer clock;
    clock.start();
    bool stepped = false;
    while (!m_ids.empty()) {
        // The first step is exempt from the clock, so even a slice of 0 ms makes progress.
        if (sliced && stepped && clock.elapsed() >= m_sliceMs)
            break;
        stepped = true;
        const int id = m_ids.front();
        m_ids.pop_front();
        // A step may also cancel or restart the run, which replaces m_step.
        const Step step = m_step;
        const bool goOn = step(id);
        if (generation != m_generation)
            return true; // a new run took over; its own turn runs it
        if (!goOn) {
            m_ids.clear();
            break;
        }
    }
    if (stepped && m_afterSlice) {
        // Called through a copy, since the callback may itself replace m_afterSlice.
        const Callback afterSlice = m_afterSlice;
        afterSlice();
        if (generation != m_generation)
            return true;
    }
    if (!m_ids.empty())
        return false;
    end(true);
    return true;
}

void SlicedRun::end(bool completed)
{
    m_running = false;
    // Moved out and cleared before the call, so that done may start a new run without its state
    // being overwritten here.
    const Callback done = std::move(m_done);
    m_done = Callback();
    if (completed && done)
        done();
}
