/*
 * Keeps a bounded list of engine calls as text behind a mutex. Callers turn each argument into
 * text with the overloads, and record joins the results into one entry. That entry is built before
 * the lock is taken and readers get their own copy of the list, so the lock covers list work only.
 */
#include "CallLog.h"

#include "VariantMembers.h"

void CallLog::record(const char* operation, std::initializer_list<QString> args)
{
    QString entry = QLatin1String(operation) + QLatin1Char('(') + QStringList(args).join(QLatin1Char(',')) + QLatin1Char(')');
    std::lock_guard<std::mutex> locker(m_lock);
    m_entries.append(entry);
    // Each call adds a single entry, so removing one is enough: the 20001st call pushes out the
    // first.
    if (m_entries.size() > kMaxEntries)
        m_entries.removeFirst();
}

QStringList CallLog::entries() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_entries;
}

void CallLog::clear()
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_entries.clear();
}

// Null has no quotes and an empty text is a bare pair of them, so the log tells the two apart.
QString CallLog::text(const char* value)
{
    if (!value)
        return QStringLiteral("null");
    return QLatin1Char('"') + QString::fromUtf8(value) + QLatin1Char('"');
}

QString CallLog::text(const TLVariant& value)
{
    // JSON-like, but written here: the library's JSON writer refuses binary
    // members and rounds doubles.
    TLVariant copy(value);
    switch (static_cast<_TLVariantType>(copy)) {
    case TLVariantType_Null: return QStringLiteral("null");
    case TLVariantType_Bool: return text(static_cast<bool>(copy));
    // 17 significant digits tell any two doubles apart; 0.1 is written as 0.10000000000000001.
    case TLVariantType_Double: return QString::number(static_cast<double>(copy), 'g', 17);
    case TLVariantType_UInt64: return QString::number(static_cast<unsigned long long>(copy));
    case TLVariantType_String: return text(static_cast<const char*>(copy));
    case TLVariantType_Binary: return QStringLiteral("<%1 bytes>").arg(copy.Size());
    case TLVariantType_Object: {
        QStringList members;
        // Members and elements come back through this function, so nested values are written out
        // in full, as in {"a":[1,2]}.
        for (const auto& m : wire::objectMembers(value))
            members << text(m.first.c_str()) + QLatin1Char(':') + text(*m.second);
        return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case TLVariantType_Array: {
        QStringList elements;
        for (const auto& e : wire::arrayElements(value))
            elements << text(*e.second);
        return QLatin1Char('[') + elements.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    default:
        // Whatever has no case above ends here: a value that compares equal to
        // TLVariantType_Number is written as a 64-bit integer, the rest as null.
        return copy == TLVariantType_Number ? QString::number(static_cast<long long>(copy)) : QStringLiteral("null");
    }
}

QString CallLog::text(const void* value)
{
    return value ? QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(value), 16) : QStringLiteral("null");
}
