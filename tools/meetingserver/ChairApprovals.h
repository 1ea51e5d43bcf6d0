#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>

// Chairman passwords that the web API accepted ("requestchairmannew"), each
// good for one claim of the chair in that meeting within a minute. The
// request names no user, only the meeting, so an approval is bound to the
// address it came from and taken by a claim from an engine connected from
// that address.
class ChairApprovals
{
public:
    static constexpr qint64 kLifetimeMs = 60 * 1000;

    // Milliseconds of a monotonic clock; tests pass their own.
    using Clock = std::function<qint64()>;
    explicit ChairApprovals(Clock clock = Clock());

    void approve(const QString& meetingId, const QHostAddress& from);
    // Uses up one approval of that meeting and address that has not expired.
    bool take(const QString& meetingId, const QHostAddress& from);
    void clear() { m_expiries.clear(); }

private:
    static QString keyOf(const QString& meetingId, const QHostAddress& from);
    void dropExpired(qint64 now);

    Clock m_clock;
    QHash<QString, QList<qint64>> m_expiries; // meeting and address -> when each approval lapses
};
