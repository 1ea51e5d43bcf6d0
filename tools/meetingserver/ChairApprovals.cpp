/*
 * Holds a list of expiry times for each meeting and address: approving appends one, taking uses up
 * the earliest. Both first drop what has lapsed, so no timer is needed.
 */
#include "ChairApprovals.h"

#include <QElapsedTimer>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

} // namespace

ChairApprovals::ChairApprovals(Clock clock) : m_clock(clock ? std::move(clock) : Clock(monotonicMs)) {}

void ChairApprovals::approve(const QString& meetingId, const QHostAddress& from)
{
    const qint64 now = m_clock();
    dropExpired(now);
    // The lifetime is fixed and the clock monotonic, so appending keeps each list in ascending
    // order; dropExpired relies on this when it stops at the first live entry.
    m_expiries[keyOf(meetingId, from)].append(now + kLifetimeMs);
}

bool ChairApprovals::take(const QString& meetingId, const QHostAddress& from)
{
    dropExpired(m_clock());
    auto it = m_expiries.find(keyOf(meetingId, from));
    if (it == m_expiries.end())
        return false;
    // A key found here has at least one entry, since dropExpired has just erased the empty lists.
    it->removeFirst();
    if (it->isEmpty())
        m_expiries.erase(it);
    return true;
}

QString ChairApprovals::keyOf(const QString& meetingId, const QHostAddress& from)
{
    // An IPv4 peer of a dual-stack socket shows as ::ffff:a.b.c.d on one
    // side and a.b.c.d on the other.
    bool isV4 = false;
    const quint32 v4 = from.toIPv4Address(&isV4);
    const QString address = isV4 ? QHostAddress(v4).toString() : from.toString();
    return meetingId + QLatin1Char('\n') + address;
}

void ChairApprovals::dropExpired(qint64 now)
{
    for (auto it = m_expiries.begin(); it != m_expiries.end();) {
        // An approval made at 5000 lapses at 65000 exactly.
        while (!it->isEmpty() && it->first() <= now)
            it->removeFirst();
        it = it->isEmpty() ? m_expiries.erase(it) : std::next(it);
    }
}
