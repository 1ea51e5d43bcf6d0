#include "SlicedRun.h"

#include <QElapsedTimer>

SlicedRun::SlicedRun(qint64 sliceMs, QObject* parent)
    : QObject(parent)
    , m_sliceMs(sliceMs)
{
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &SlicedRun::runSlice);
}

void SlicedRun::start(std::deque<int> ids, Step step)
{
    m_ids = std::move(ids);
    m_step = std::move(step);
    if (m_ids.empty())
        m_next.stop();
    else
        m_next.start();
}

void SlicedRun::cancel()
{
    m_ids.clear();
    m_next.stop();
}

void SlicedRun::runSlice()
{
    m_next.stop();
    QElapsedTimer clock;
    clock.start();
    bool first = true;
    while (!m_ids.empty()) {
        if (!first && clock.elapsed() >= m_sliceMs) {
            m_next.start();
            return;
        }
        first = false;
        const int id = m_ids.front();
        m_ids.pop_front();
        // A step may also cancel or restart the run, which replaces m_step.
        const Step step = m_step;
        if (!step(id)) {
            cancel();
            return;
        }
    }
}
