/*
 * Counts entries and declared bytes during one pass over a package. admitEntry() sets the size
 * that the following admitBlock() calls are held to, so it has to come first for each entry.
 */
#include "UnpackBudget.h"

bool UnpackBudget::refuse(const QString& why)
{
    if (m_refusal.isEmpty())
        m_refusal = why;
    return false;
}

bool UnpackBudget::admitEntry(qint64 declaredSize)
{
    if (refused())
        return false;
    if (++m_entries > m_limits.maxEntries)
        return refuse(QStringLiteral("more than %1 entries").arg(m_limits.maxEntries));
    if (declaredSize < 0)
        return refuse(QStringLiteral("an entry of unknown size"));
    // Compared as a difference, so a huge declared size cannot overflow.
    if (declaredSize > m_limits.maxBytes - m_declared)
        return refuse(QStringLiteral("more than %1 bytes unpacked").arg(m_limits.maxBytes));
    m_declared += declaredSize;
    m_entrySize = declaredSize;
    return true;
}

bool UnpackBudget::admitBlock(qint64 offset, qint64 size)
{
    if (refused())
        return false;
    // Taking the difference avoids overflow in offset + size. In an entry of 100 bytes, offset 90
    // admits 10 bytes but not 11.
    if (offset < 0 || size < 0 || offset > m_entrySize || size > m_entrySize - offset)
        return refuse(QStringLiteral("an entry writes more than the %1 bytes it declares").arg(m_entrySize));
    return true;
}
