/*
 * Reads JSON answer bodies into a result code and, for lists and uploads, into records. Each
 * public function goes through codeOf(), which scans the nesting, parses the body, requires an
 * object with a "result" member and reads that strictly. Records are filled only when the code is
 * 0. Their fields are read leniently: a missing or unusable one becomes 0, false or empty text and
 * does not fail the answer.
 */
#include "DocumentAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

int intOf(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // Converting a double outside int's range is undefined, so the range is tested first; the
    // negated form also catches NaN. Fractions in range are cut, 2.9 to 2.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(d);
}

bool boolOf(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    // Text and numbers count by their integer value: "1" and 2 are true, while "0", null and a
    // missing member are false.
    return intOf(value) != 0;
}

QString textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // Seventeen significant digits are enough to tell any two doubles apart; a whole number such
    // as 12345 still prints without a fraction.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return QString();
}

// No answer nests deeper than a few levels; Qt's reader spends a stack
// frame per level, so a body nested far deeper never reaches it.
constexpr int kMaxDepth = 32;

bool withinDepth(const QByteArray& body)
{
    int depth = 0;
    bool quoted = false;
    for (int i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (quoted) {
            // A backslash also skips the character after it, so an escaped quote does not end the
            // string and brackets in text are not counted.
            i += c == '\\';
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if ((c == '{' || c == '[') && ++depth > kMaxDepth) {
            // The 33rd bracket open at once ends the scan. Whether brackets match is left to the
            // parser.
            return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// Other fields read leniently as 0, but a "result" that is no whole number
// must not pass for success.
int resultOf(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const int n = value.toString().trimmed().toInt(&ok);
        return ok ? n : -1;
    }
    // Anything that is neither text nor a number becomes 0.5, which fails the whole-number test
    // below and gives -1. So null or false is no success, and neither is 0.4, which intOf() would
    // read as 0.
    const double d = value.isDouble() ? value.toDouble() : 0.5;
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d))
        return -1;
    return static_cast<int>(d);
}

bool objectOf(const QByteArray& body, QJsonObject* object)
{
    if (!withinDepth(body))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    // The object is already filled here, even when the missing "result" makes the body count as no
    // answer.
    return object->contains(QLatin1String("result"));
}

// The answer's result, -1 for a body that is no answer; object holds the
// answer's fields.
int codeOf(const QByteArray& body, QJsonObject* object)
{
    // A server that sends -1 as its own result cannot be told from an unreadable body.
    if (!objectOf(body, object))
        return -1;
    return resultOf(object->value(QLatin1String("result")));
}

} // namespace

int DocumentAnswer::result(const QByteArray& body)
{
    QJsonObject object;
    return codeOf(body, &object);
}

int DocumentAnswer::readList(const QByteArray& body, QList<DocumentEntry>* entries)
{
    QJsonObject object;
    const int code = codeOf(body, &object);
    if (code != 0)
        return code;
    // A missing "meetingfile", or one that is not an array, reads as an empty list, and the call
    // still returns 0.
    const QJsonArray files = object.value(QLatin1String("meetingfile")).toArray();
    for (const QJsonValue& item : files) {
        // Items that are not objects are skipped, so fewer entries may be added than the array
        // holds.
        if (!item.isObject())
            continue;
        const QJsonObject o = item.toObject();
        DocumentEntry entry;
        entry.isconvert = boolOf(o.value(QLatin1String("isconvert")));
        entry.fileid = intOf(o.value(QLatin1String("fileid")));
        entry.filename = textOf(o.value(QLatin1String("filename")));
        entry.swfpath = textOf(o.value(QLatin1String("swfpath")));
        entry.pdfpath = textOf(o.value(QLatin1String("pdfpath")));
        entry.pagenum = intOf(o.value(QLatin1String("pagenum")));
        entry.size = intOf(o.value(QLatin1String("size")));
        entry.uploadusername = textOf(o.value(QLatin1String("uploadusername")));
        entry.downloadpath = textOf(o.value(QLatin1String("downloadpath")));
        entry.uploaduserid = intOf(o.value(QLatin1String("uploaduserid")));
        // Entries are added after whatever the caller's list already holds; it is not cleared
        // first.
        entries->append(entry);
    }
    return 0;
}

int DocumentAnswer::readUpload(const QByteArray& body, ReadyFile* file)
{
    QJsonObject object;
    const int code = codeOf(body, &object);
    // On any other code the caller's file stays untouched; on 0 each field below is overwritten,
    // with 0 or empty text where the answer lacks it.
    if (code != 0)
        return code;
    file->fileid = intOf(object.value(QLatin1String("fileid")));
    file->pagenum = intOf(object.value(QLatin1String("pagenum")));
    file->swfpath = textOf(object.value(QLatin1String("swfpath")));
    file->downloadpath = textOf(object.value(QLatin1String("downloadpath")));
    file->size = intOf(object.value(QLatin1String("size")));
    file->pdfpath = textOf(object.value(QLatin1String("pdfpath")));
    return 0;
}
