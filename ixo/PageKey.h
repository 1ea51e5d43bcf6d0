#pragma once

#include <QtGlobal>

// A page of a whiteboard document as one number: the document id in the high
// 32 bits, the page number (sign-extended) in the low 32 bits. Document 0 is
// the blank board.
inline qint64 makePageKey(int docId, int page)
{
    const quint64 high = static_cast<quint64>(static_cast<quint32>(docId)) << 32;
    return static_cast<qint64>(high | static_cast<quint64>(static_cast<qint64>(page)));
}

inline int pageKeyDocument(qint64 key)
{
    return static_cast<int>(static_cast<quint64>(key) >> 32);
}

inline int pageKeyPage(qint64 key)
{
    return static_cast<int>(static_cast<quint32>(static_cast<quint64>(key)));
}
