/*
 * Converts answer bodies to variant maps and single variants to numbers or text without ever
 * raising an error to the caller. parseObject() scans the nesting first and only then runs Qt's
 * parser. The value readers work on the entries of the resulting map, and toInt() builds on
 * toLongLong() so that both accept the same forms.
 */
#include "JsonReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace JsonReply {

namespace {

// An answer of the web API is a few levels deep. Qt's reader recurses once
// per level and, with repeated keys, loses memory on the way, so a body
// nested far deeper than any answer never reaches it.
constexpr int kMaxDepth = 32;

} // namespace

// Counts open brackets in one pass without recursion. With maxDepth 2, {"a":[1]} reaches 2 and
// passes, while {"a":[[1]]} reaches 3 and returns true at once. Malformed text is left for the
// parser to reject.
bool nestedDeeperThan(const QByteArray& body, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and expose its
            // brackets to the count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

bool parseObject(const QByteArray& body, QVariantMap* object)
{
    if (nestedDeeperThan(body, kMaxDepth)) {
        object->clear();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        object->clear();
        return false;
    }
    *object = doc.object().toVariantMap();
    return true;
}

qlonglong toLongLong(const QVariant& value)
{
    switch (value.type()) {
    case QVariant::Double: {
        const double d = value.toDouble();
        // Casting a double outside the 64-bit range is undefined in C++, so such values, and NaN,
        // read as 0. The limit lies just under the largest qlonglong.
        if (std::isnan(d) || d >= 9.2e18 || d <= -9.2e18)
            return 0;
        return static_cast<qlonglong>(d);
    }
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::UInt:
    case QVariant::ULongLong:
    case QVariant::Bool:
        return value.toLongLong();
    case QVariant::String: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // The integer form is tried first because a double cannot hold every large integer
        // exactly. "12.7" fails here and reads as 12 through the double below.
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return n;
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d) && d < 9.2e18 && d > -9.2e18)
            return static_cast<qlonglong>(d);
        return 0;
    }
    default:
        return 0;
    }
}

int toInt(const QVariant& value)
{
    const qlonglong n = toLongLong(value);
    // Out of range gives 0 instead of a wrapped number: 3000000000 reads as 0.
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(n);
}

QString toText(const QVariant& value)
{
    switch (value.type()) {
    case QVariant::String:
        return value.toString();
    case QVariant::Double:
    case QVariant::Int:
    case QVariant::LongLong:
    case QVariant::UInt:
    case QVariant::ULongLong:
    case QVariant::Bool:
        return value.toString();
    default:
        return QString();
    }
}

} // namespace JsonReply
