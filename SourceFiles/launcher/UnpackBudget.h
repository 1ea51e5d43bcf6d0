#pragma once

#include <QString>
#include <QtGlobal>

// How much one update package may put on disk.
struct UnpackLimits
{
    qint64 maxBytes = Q_INT64_C(2048) * 1024 * 1024;
    qint64 maxEntries = 20000;
};

// Keeps the account of one pass over a package: every entry counts against
// the entry limit and its declared size against the byte limit, and no
// entry may write past the size it declared. The first refusal sticks and
// says why.
class UnpackBudget
{
public:
    explicit UnpackBudget(const UnpackLimits& limits) : m_limits(limits) {}

    // A new entry of the given declared size (negative: unknown, refused).
    bool admitEntry(qint64 declaredSize);
    // A block of the current entry, at offset, of size bytes.
    bool admitBlock(qint64 offset, qint64 size);

    bool refused() const { return !m_refusal.isEmpty(); }
    QString refusal() const { return m_refusal; }
    qint64 declaredBytes() const { return m_declared; }
    qint64 entries() const { return m_entries; }

private:
    bool refuse(const QString& why);

    UnpackLimits m_limits;
    qint64 m_entries = 0;
    qint64 m_declared = 0;
    qint64 m_entrySize = 0;
    QString m_refusal;
};
