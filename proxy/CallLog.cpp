#include "CallLog.h"

void CallLog::record(const char* operation, std::initializer_list<QString> args)
{
    QString entry = QLatin1String(operation) + QLatin1Char('(') + QStringList(args).join(QLatin1Char(',')) + QLatin1Char(')');
    QMutexLocker locker(&m_lock);
    m_entries.append(entry);
    if (m_entries.size() > kMaxEntries)
        m_entries.removeFirst();
}

QStringList CallLog::entries() const
{
    QMutexLocker locker(&m_lock);
    return m_entries;
}

void CallLog::clear()
{
    QMutexLocker locker(&m_lock);
    m_entries.clear();
}

QString CallLog::text(const char* value)
{
    if (!value)
        return QStringLiteral("null");
    return QLatin1Char('"') + QString::fromUtf8(value) + QLatin1Char('"');
}

QString CallLog::text(const TLVariant& value)
{
    TLVariant copy(value);
    TLString json;
    if (!copy.SerializeToJSON(json))
        return QStringLiteral("<value>");
    return QString::fromUtf8(json.c_str(), static_cast<int>(json.length()));
}

QString CallLog::text(const void* value)
{
    return value ? QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(value), 16) : QStringLiteral("null");
}
