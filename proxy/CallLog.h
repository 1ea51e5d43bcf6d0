#pragma once

#include <mutex>
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "TLVariant.h"

// Every operation the client calls on an engine, as text such as
// "OpenUserAudio(7)" or "PubMsg(\"LockRoom\",0,0,\"LockRoom\",\"ChairmanChange\",null)",
// so tests can check what the client asked of the engine. Thread-safe.
class CallLog
{
public:
    void record(const char* operation, std::initializer_list<QString> args);
    QStringList entries() const;
    void clear();

    static QString text(int value) { return QString::number(value); }
    static QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString text(double value) { return QString::number(value); }
    static QString text(const char* value);
    static QString text(const TLVariant& value);
    static QString text(const void* value);

private:
    // Oldest entries give way beyond this many, so a long demo run stays small.
    static constexpr int kMaxEntries = 20000;

    mutable std::mutex m_lock;
    QStringList m_entries;
};
