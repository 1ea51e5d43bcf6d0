#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Reads the web API's JSON answers the lenient way: a missing key or a value
// that does not convert reads as 0 or an empty text, and a number sent as a
// decimal string reads as that number.
namespace JsonReply {

// The top-level object of the body; false when the body is not a JSON
// object at all (an error page of a proxy, a truncated answer, an array) or
// is nested more than 32 levels deep, far beyond any answer.
bool parseObject(const QByteArray& body, QVariantMap* object);

// Whether the text nests objects or arrays more than maxDepth levels deep
// (brackets inside strings do not count).
bool nestedDeeperThan(const QByteArray& text, int maxDepth);

int toInt(const QVariant& value);
qlonglong toLongLong(const QVariant& value);
QString toText(const QVariant& value);

} // namespace JsonReply
