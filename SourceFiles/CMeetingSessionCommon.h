#pragma once

// The session is one class written in several files by concern; these are
// the value helpers more than one of those files needs.

#include <cstdio>

#include <QByteArray>

#include "CUser.h"
#include "SharedRef.h"
#include "TLVariant.h"

namespace meetingsession {

inline bool hasUser(const SharedRef<CUser>& user)
{
    return !user.isNull();
}

inline int asInt(const TLVariant& value)
{
    TLVariant copy(value);
    return static_cast<int>(copy);
}

// Traces of synchronised watching go to the developer's console, not to the log.
inline void debugTrace(const char* format, int userId)
{
    std::fprintf(stderr, format, userId);
}

inline QByteArray formatId(const char* prefix, int id)
{
    return QByteArray(prefix) + QByteArray::number(id);
}

} // namespace meetingsession
