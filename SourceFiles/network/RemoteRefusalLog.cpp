#include "RemoteRefusalLog.h"

#include "RemoteRateLimit.h"

#include <QDebug>

RemoteRefusalLog::RemoteRefusalLog(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return RemoteRateLimit::nowMs(); }))
{
}

QString RemoteRefusalLog::countLine(const QString& line, int count)
{
    return QStringLiteral("%1 (%2 more in the last minute)").arg(line).arg(count);
}

QString RemoteRefusalLog::othersLine(int count)
{
    return QStringLiteral("remote control: %1 more refusals of other peers or checks in the last minute").arg(count);
}

QString RemoteRefusalLog::noteNew(const QString& line, qint64 now)
{
    if (m_newLines == 0 || now - m_budgetStart >= kPeriodMs) {
        m_budgetStart = now;
        m_newLines = 0;
    }
    if (m_newLines < kMaxNewLinesPerPeriod) {
        ++m_newLines;
        m_entries.insert(line, Entry {now, 0});
        return line;
    }
    if (m_others.pending++ == 0 && now - m_others.lastWritten >= kPeriodMs)
        m_others.lastWritten = now; // the first count is due a minute on
    return QString();
}

QString RemoteRefusalLog::note(const QString& line)
{
    const qint64 now = m_clock();
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_entries.find(line);
    if (it == m_entries.end())
        return noteNew(line, now);
    ++it->pending;
    if (now - it->lastWritten < kPeriodMs)
        return QString();
    const QString text = countLine(line, it->pending);
    it->pending = 0;
    it->lastWritten = now;
    return text;
}

QStringList RemoteRefusalLog::takeCounts(bool all)
{
    const qint64 now = m_clock();
    std::lock_guard<std::mutex> guard(m_lock);
    QStringList lines;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const bool over = now - it->lastWritten >= kPeriodMs;
        if (it->pending > 0 && (over || all)) {
            lines << countLine(it.key(), it->pending);
            it->pending = 0;
            it->lastWritten = now;
            ++it;
        } else if (over || all) {
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    if (all)
        m_entries.clear();
    lines.sort();
    if (m_others.pending > 0 && (all || now - m_others.lastWritten >= kPeriodMs)) {
        lines << othersLine(m_others.pending);
        m_others.pending = 0;
        m_others.lastWritten = now;
    }
    if (all) {
        m_others = Entry();
        m_newLines = 0;
    }
    return lines;
}

QStringList RemoteRefusalLog::due()
{
    return takeCounts(false);
}

QStringList RemoteRefusalLog::drain()
{
    return takeCounts(true);
}

void RemoteRefusalLog::refuse(const QString& line)
{
    const QString text = note(line);
    if (!text.isEmpty())
        qWarning().noquote() << text;
}

void RemoteRefusalLog::writeDue()
{
    for (const QString& text : due())
        qWarning().noquote() << text;
}

void RemoteRefusalLog::writeAll()
{
    for (const QString& text : drain())
        qWarning().noquote() << text;
}
