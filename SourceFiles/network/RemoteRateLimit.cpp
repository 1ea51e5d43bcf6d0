#include "RemoteRateLimit.h"

#include <chrono>

namespace {
// Keys are peer addresses; past this many the finished windows are dropped,
// so a stream of addresses cannot grow the table without bound.
constexpr int kPruneAt = 256;
} // namespace

RemoteRateLimit::RemoteRateLimit(int limit, qint64 windowMs) : m_limit(limit), m_windowMs(windowMs) {}

bool RemoteRateLimit::admit(const QString& key, qint64 nowMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_windows.size() >= kPruneAt)
        dropExpired(nowMs);
    Window& window = m_windows[key];
    if (window.count == 0 || nowMs - window.start >= m_windowMs || nowMs < window.start) {
        window.start = nowMs;
        window.count = 0;
    }
    if (window.count >= m_limit)
        return false;
    ++window.count;
    return true;
}

void RemoteRateLimit::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_windows.clear();
}

void RemoteRateLimit::dropExpired(qint64 nowMs)
{
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (nowMs - it->start >= m_windowMs || nowMs < it->start)
            it = m_windows.erase(it);
        else
            ++it;
    }
}

qint64 RemoteRateLimit::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
