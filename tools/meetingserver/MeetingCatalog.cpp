/*
 * Collects meetings from JSON files and option strings into one map keyed by meeting id. Both
 * sources end in addMeeting, which takes out the fields the server itself checks and completes the
 * JSON object that clients receive. Lookups go by id or by document serial, and infoVariant
 * converts the completed object to the engine's variant type. Failures are reported by a false
 * result and a message in error, which must not be null.
 */
#include "MeetingCatalog.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <climits>
#include <cmath>

namespace {

// Lets ids and passwords be written as text or as numbers: both "7" and 7 give "7". A fraction is
// cut off, and null, a boolean or a missing member gives an empty string, which addMeeting refuses
// for an id.
QString textOf(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(static_cast<qint64>(v.toDouble()));
    return QString();
}

// Tests presence, not content: a member given as null or as empty text counts as set and is kept.
void fillDefault(QJsonObject& info, const char* key, const QJsonValue& value)
{
    if (!info.contains(QLatin1String(key)))
        info.insert(QLatin1String(key), value);
}

// The display form of a time in seconds since 1970; empty for none.
QString displayTime(const QJsonValue& seconds)
{
    const qint64 value = static_cast<qint64>(seconds.toDouble());
    if (value <= 0)
        return QString();
    return QDateTime::fromSecsSinceEpoch(value).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// Converts depth first, calling itself for array elements and object members. Null and undefined
// become a default-constructed variant.
TLVariant fromJson(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return TLVariant(v.toBool());
    case QJsonValue::Double: {
        double d = v.toDouble();
        // Below this bound a double holds whole numbers exactly, so the cast loses nothing. 5
        // becomes an int, 3000000000 exceeds INT_MAX and becomes a long long, and 1.5 stays a
        // double.
        if (std::floor(d) == d && std::fabs(d) < 9.0e15) {
            long long n = static_cast<long long>(d);
            if (n >= INT_MIN && n <= INT_MAX)
                return TLVariant(static_cast<int>(n));
            return TLVariant(n);
        }
        return TLVariant(d);
    }
    case QJsonValue::String: {
        QByteArray utf8 = v.toString().toUtf8();
        return TLVariant(TLString(utf8.constData(), utf8.size()));
    }
    case QJsonValue::Array: {
        TLVariant out(TLVariantType_Array);
        QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i)
            out[static_cast<unsigned>(i)] = fromJson(a.at(i));
        return out;
    }
    case QJsonValue::Object: {
        TLVariant out(TLVariantType_Object);
        QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out[it.key().toUtf8().constData()] = fromJson(it.value());
        return out;
    }
    default: return TLVariant();
    }
}

} // namespace

bool MeetingCatalog::loadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (doc.isNull()) {
        *error = QStringLiteral("%1: %2 at offset %3").arg(path, parseError.errorString()).arg(parseError.offset);
        return false;
    }
    QJsonArray list = doc.isArray() ? doc.array() : doc.object().value(QLatin1String("meetings")).toArray();
    if (list.isEmpty()) {
        *error = QStringLiteral("%1: no meetings (expected {\"meetings\": [...]} or an array)").arg(path);
        return false;
    }
    // Entries go into a copy that replaces the catalog only after the last one succeeds. If the
    // third entry is bad, the first two vanish with the copy.
    MeetingCatalog staged = *this;
    for (const QJsonValue& v : list) {
        if (!v.isObject()) {
            *error = QStringLiteral("%1: a meeting entry is not an object").arg(path);
            return false;
        }
        if (!staged.addMeeting(v.toObject(), error)) {
            *error = QStringLiteral("%1: %2").arg(path, *error);
            return false;
        }
    }
    *this = staged;
    return true;
}

bool MeetingCatalog::addFromOption(const QString& text, QString* error)
{
    QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 3) {
        *error = QStringLiteral("meeting \"%1\": expected ID[:PASSWORD[:CHAIRMANPASSWORD]]").arg(text);
        return false;
    }
    // value() gives an empty string past the end of the list, so "42:pw" sets id "42", password
    // "pw" and no chairman password. As the colon separates, a password containing one has to come
    // from a file.
    QJsonObject meeting;
    meeting.insert(QLatin1String("meetingid"), parts.value(0));
    meeting.insert(QLatin1String("confuserpwd"), parts.value(1));
    meeting.insert(QLatin1String("chairmanpwd"), parts.value(2));
    return addMeeting(meeting, error);
}

bool MeetingCatalog::addMeeting(const QJsonObject& meeting, QString* error)
{
    MeetingRecord record;
    record.id = textOf(meeting.value(QLatin1String("meetingid")));
    if (record.id.isEmpty()) {
        *error = QStringLiteral("a meeting has no \"meetingid\"");
        return false;
    }
    record.password = textOf(meeting.value(QLatin1String("confuserpwd")));
    record.chairmanPassword = textOf(meeting.value(QLatin1String("chairmanpwd")));
    record.observerPassword = textOf(meeting.value(QLatin1String("sidelineuserpwd")));
    record.maxUsers = meeting.value(QLatin1String("maxusers")).toInt(0);

    QJsonObject info = meeting;
    // info is handed to clients, so the chairman password leaves it here, after being copied into
    // the record above.
    info.remove(QLatin1String("chairmanpwd"));
    info.remove(QLatin1String("maxusers"));
    // Replaces a numeric id by its text form, so clients see the same id that keys the map.
    info.insert(QLatin1String("meetingid"), record.id);
    fillDefault(info, "meetingtitle", record.id);
    // Has to follow the title's default, which it copies: with neither member given, both end up
    // as the id.
    fillDefault(info, "meetingname", info.value(QLatin1String("meetingtitle")));
    fillDefault(info, "maxvideo", 24);
    fillDefault(info, "chairmanfunc", QString());
    fillDefault(info, "chairmancontrol", QString());
    fillDefault(info, "meetinglayout", 0);
    fillDefault(info, "meetingtype", 1);
    fillDefault(info, "videotype", 1);
    fillDefault(info, "starttime", static_cast<double>(QDateTime::currentSecsSinceEpoch()));
    fillDefault(info, "endtime", 0);
    bool numeric = false;
    const qint64 serial = record.id.toLongLong(&numeric);
    // Id "1234" gives serial 1234; "abc", or a number above INT_MAX, gives 0, which findBySerial
    // never matches as a serial.
    fillDefault(info, "serial", numeric && serial > 0 && serial <= INT_MAX ? static_cast<double>(serial) : 0.0);
    fillDefault(info, "userid", 0);
    fillDefault(info, "firstname", QString());
    // The display times are derived last because they read starttime and endtime after their
    // defaults. An endtime of 0 gives an empty text.
    fillDefault(info, "newstarttime", displayTime(info.value(QLatin1String("starttime"))));
    fillDefault(info, "newendtime", displayTime(info.value(QLatin1String("endtime"))));
    record.info = info;
    // A meeting with an id already present replaces the earlier one, so the source added last
    // wins.
    m_meetings.insert(record.id, record);
    return true;
}

// The pointer leads into the map and must not be kept across changes to the catalog; loadFile
// replaces the whole map.
const MeetingRecord* MeetingCatalog::find(const QString& id) const
{
    auto it = m_meetings.constFind(id);
    return it == m_meetings.constEnd() ? nullptr : &it.value();
}

const MeetingRecord* MeetingCatalog::findBySerial(const QString& serial) const
{
    if (const MeetingRecord* byId = find(serial))
        return byId;
    // An exact id wins over another meeting's serial. Zero is turned away because it marks
    // meetings without a serial, and the search would otherwise return the first of those.
    bool ok = false;
    const qint64 number = serial.toLongLong(&ok);
    if (!ok || number == 0)
        return nullptr;
    for (const MeetingRecord& record : m_meetings)
        if (static_cast<qint64>(record.info.value(QLatin1String("serial")).toDouble()) == number)
            return &record;
    return nullptr;
}

TLVariant MeetingCatalog::infoVariant(const QJsonObject& info)
{
    return fromJson(info);
}
