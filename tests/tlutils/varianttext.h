#pragma once

// What the value tests share: text in and out of TLString and TLVariant,
// and the member at a path.

#include "TLVariant.h"

#include <QByteArray>
#include <QList>

inline TLString bytes(const QByteArray& b)
{
    return TLString(b.constData(), b.size());
}

inline QByteArray toQt(const TLString& s)
{
    return QByteArray(s.c_str(), int(s.length()));
}

// The value written as JSON, or "<failed>".
inline QByteArray json(TLVariant& v)
{
    TLString out;
    return v.SerializeToJSON(out) ? toQt(out) : QByteArray("<failed>");
}

// The member at a path such as "a/#3/b": a segment "#n" indexes an array,
// any other names an object member.
inline TLVariant& at(TLVariant& root, const QByteArray& path)
{
    TLVariant* v = &root;
    if (path.isEmpty())
        return *v;
    for (const QByteArray& segment : path.split('/')) {
        if (segment.startsWith('#'))
            v = &(*v)[segment.mid(1).toUInt()];
        else
            v = &(*v)[segment.constData()];
    }
    return *v;
}
