#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// Keeps refusals of the remote control from flooding the log: the first
// refusal of each line (peer address and failed check) is written at once;
// its repeats are counted and written as one line per minute, "LINE (N more
// in the last minute)". A line quiet for a whole minute is forgotten, so it
// is written again when it recurs. Many peers at once cannot flood it
// either: at most kMaxNewLinesPerPeriod new lines are written in a minute,
// and the refusals past them are counted together, without keeping their
// lines, and written as one count a minute. Time comes from an injectable
// clock.
// Thread-safe: the page server refuses on its own threads.
class RemoteRefusalLog
{
public:
    static constexpr qint64 kPeriodMs = 60000;
    static constexpr int kMaxNewLinesPerPeriod = 20;

    // Milliseconds of a clock that never goes back; the default is the
    // process's monotonic clock.
    using Clock = std::function<qint64()>;
    explicit RemoteRefusalLog(Clock clock = Clock());

    // What to write for one refusal now: the line itself when it is new,
    // its count when its minute is over, or nothing when it is only counted.
    QString note(const QString& line);
    // The counts whose minute is over, each once; drops lines quiet for a
    // minute. Called once a minute.
    QStringList due();
    // Every count not yet written, and forgets all (when the listeners end).
    QStringList drain();

    // The write-through used by the remote control: note() the line and
    // write what it returns as a warning.
    void refuse(const QString& line);
    // Writes due() or drain() as warnings.
    void writeDue();
    void writeAll();

private:
    struct Entry
    {
        qint64 lastWritten = 0;
        int pending = 0;
    };

    static QString countLine(const QString& line, int count);
    static QString othersLine(int count);
    QStringList takeCounts(bool all);
    // A line not yet known: written when the minute's budget allows.
    QString noteNew(const QString& line, qint64 now);

    Clock m_clock;
    std::mutex m_lock;
    QHash<QString, Entry> m_entries;
    // The minute in which new lines are counted against the budget.
    qint64 m_budgetStart = 0;
    int m_newLines = 0;
    // Refusals past the budget, whatever their line.
    Entry m_others;
};
