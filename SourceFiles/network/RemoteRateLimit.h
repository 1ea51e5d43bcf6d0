#pragma once

#include <QHash>
#include <QString>

#include <mutex>

// Fixed-window counter per key: up to `limit` events in a window that
// starts with a key's first event; later events of that window are refused.
// Time comes from the caller, so tests need no clock. Thread-safe.
class RemoteRateLimit
{
public:
    RemoteRateLimit(int limit, qint64 windowMs);

    bool admit(const QString& key, qint64 nowMs);
    bool admit(const QString& key) { return admit(key, nowMs()); }
    void clear();

    // Milliseconds of a clock that never goes back.
    static qint64 nowMs();

private:
    struct Window
    {
        qint64 start = 0;
        int count = 0;
    };

    void dropExpired(qint64 nowMs);

    const int m_limit;
    const qint64 m_windowMs;
    std::mutex m_lock;
    QHash<QString, Window> m_windows;
};
