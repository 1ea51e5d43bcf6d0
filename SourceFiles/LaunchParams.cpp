/*
 * Turns a start address into the process-wide LaunchParams record and serves its values through
 * small getters. parse() picks one of two forms: a query of named pairs, which may be enciphered,
 * or the older list of parts between slashes. Enciphered text is first opened into a plain query
 * and then read like any other. Until a parse succeeds, the getters return the record's defaults
 * or whatever the setters stored.
 */
#include "LaunchParams.h"

#include "DeploymentSettings.h"
#include "TripleDes.h"
#include "network/WebApiConstants.h"

#include <QMap>
#include <QStringList>
#include <QUrlQuery>

#include <string>

namespace {

// Empty text, "12abc", "0x10" and a number too large for int all give 0, so callers cannot tell
// these from a real 0.
int toDecimal(const QString& value)
{
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    return ok ? number : 0;
}

// "1" and any other non-zero number are on; words such as "true" are off.
bool toFlag(const QString& value)
{
    return toDecimal(value) != 0;
}

// Addresses inside a value arrive percent-encoded a second time. The value
// goes back to bytes as UTF-8, not in the locale's encoding: characters the
// first decoding already produced must survive a non-UTF-8 locale.
QString decodeOnceMore(const QString& value)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()));
}

QString queryOf(const QString& text)
{
    const int question = text.indexOf(QLatin1Char('?'));
    return question < 0 ? text : text.mid(question + 1);
}

// Only a real "param" key marks the enciphered form: the letters alone may
// occur in a plain address's title, nick name or link. Returns the index in
// query where the value of that key starts, or -1.
int paramValueStart(const QString& query)
{
    static const QString kFirst = QStringLiteral("param=");
    static const QString kLater = QStringLiteral("&param=");
    if (query.startsWith(kFirst))
        return kFirst.size();
    // The '&' keeps longer keys such as "subparam=" from matching. In "a=1&param=XY" the match is
    // at 3 and the value starts at 3 + 7 = 10.
    const int at = query.indexOf(kLater);
    return at < 0 ? -1 : at + kLater.size();
}

// Opens the value of "param" into a plain query. The timestamp pair that
// follows the cipher text travels in the clear and is appended unchanged.
bool decipherQuery(const QString& value, const QByteArray& cipherKey, QString& query)
{
    if (cipherKey.size() != TripleDes::KeyLength)
        return false;

    QString cipherText = value;
    QString tail;
    const int timestamp = value.indexOf(QLatin1String("timestamp"));
    if (timestamp >= 0) {
        // The character before "timestamp" is its separator and stays with the tail:
        // "QUJD&timestamp=5" splits into "QUJD" and "&timestamp=5", which can be joined to the
        // plain query as it is. qMax covers a value that begins with "timestamp"; its cipher text
        // is empty and is refused below.
        const int end = qMax(timestamp - 1, 0);
        cipherText = value.left(end);
        tail = value.mid(end);
    }

    // Qt's lenient decoding skips every character outside the alphabet.
    const QByteArray bytes = QByteArray::fromBase64(cipherText.toUtf8(), QByteArray::Base64UrlEncoding);
    // The cipher works on blocks of 8 bytes, so 16 bytes pass and 15 do not. Zero is a multiple of
    // 8 as well and needs a test of its own.
    if (bytes.isEmpty() || bytes.size() % 8 != 0)
        return false;
    TripleDes des(cipherKey.constData(), cipherKey.size());
    std::string plain;
    des.decrypt(plain, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), true);
    query = QString::fromUtf8(plain.data(), static_cast<int>(plain.size())) + tail;
    return true;
}

bool parseQueryForm(const QString& text, const QByteArray* cipherKey)
{
    QString query = queryOf(text);
    const int paramStart = paramValueStart(query);
    if (paramStart >= 0) {
        // The deployment's key is fetched only for an enciphered address that came without a
        // caller's key. An empty key from the caller is not replaced; the address is refused.
        const QByteArray key = cipherKey ? *cipherKey : DeploymentSettings::launchCipherKey();
        // mid() makes a copy, so writing the result into query cannot disturb the value being
        // read. Pairs in front of "param" are dropped, since the opened text replaces the whole
        // query.
        if (!decipherQuery(query.mid(paramStart), key, query))
            return false;
    }

    // Keys match case-insensitively; a later pair replaces an earlier one.
    QMap<QString, QString> values;
    const auto items = QUrlQuery(query).queryItems();
    for (const auto& item : items)
        values.insert(item.first.toLower(), item.second);

    // The keys must be present but may be empty. The test comes before the first write to the
    // record, so a refusal changes nothing in it.
    for (const char* required : {"ip", "meetingid", "nickname"}) {
        if (!values.contains(QLatin1String(required)))
            return false;
    }

    auto value = [&values](const char* key) { return values.value(QLatin1String(key)); };
    LaunchParams& p = launchParams();
    p.notCreator = false;
    p.ip = value("ip");
    p.port = value("port");
    p.meetingid = value("meetingid");
    p.pwd = value("pwd");
    // "password" wins over "pwd" when both are present, even if it is empty.
    if (values.contains(QStringLiteral("password")))
        p.pwd = value("password");
    p.nickname = value("nickname");
    p.usertype = value("usertype");
    p.thirdid = toDecimal(value("thirdid"));
    p.extra1.clear();
    p.extra2.clear();
    p.linkname = value("linkname");
    p.linkurl = decodeOnceMore(value("linkurl"));
    p.isinstmeeting = toFlag(value("isinstmeeting"));
    p.hardware = toFlag(value("hardware"));
    p.hideme = toFlag(value("hideme"));
    p.meetingtype = toDecimal(value("meetingtype"));
    p.meetingtitle = value("meetingtitle");
    p.jumpurl = decodeOnceMore(value("jumpurl"));
    p.fileid = toDecimal(value("fileid"));
    p.pageid = toDecimal(value("pageid"));
    p.kickothersafterleaving = toFlag(value("kickothersafterleaving"));
    // Unlike the other values read from the query, this one keeps its earlier content when its key
    // is absent.
    if (values.contains(QStringLiteral("headurl")))
        p.headurl = decodeOnceMore(value("headurl"));
    p.courseid = value("courseid");
    p.meetingname = value("meetingname");
    p.enablelocalrecord = toFlag(value("enablelocalrecord"));
    p.isautolocalrecord = toFlag(value("isautolocalrecord"));
    return true;
}

// The older form: scheme//host:port/meetingid/pwd/nickname/usertype/...
bool parsePathForm(const QString& text)
{
    LaunchParams& p = launchParams();
    p.hardware = false;
    // "s//host:8080/7/pw/Ann" gives "s", "", "host:8080", "7", "pw" and "Ann": the double slash
    // makes part 1 empty and the host part 2. Six parts reach just as far as the nickname; what
    // follows is optional.
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() < 6)
        return false;

    // A missing part reads as an empty string, hence as 0 or off in number and flag fields. Fields
    // with no place in this form, such as courseid and headurl, keep what they held.
    auto part = [&parts](int index) { return index < parts.size() ? parts.at(index) : QString(); };
    p.meetingid = part(3);
    p.pwd = part(4);
    p.nickname = part(5);
    p.usertype = part(6);
    p.thirdid = toDecimal(part(7));
    p.extra1 = part(8);
    p.extra2 = part(9);
    p.linkname = part(10);
    p.linkurl = decodeOnceMore(part(11));
    p.isinstmeeting = toFlag(part(12));
    p.hideme = toFlag(part(18));
    p.meetingtype = toDecimal(part(19));
    p.meetingtitle = part(20);
    p.jumpurl = decodeOnceMore(part(21));
    p.fileid = toDecimal(part(22));
    // A missing page is 1 here but 0 in the query form; a part that is present but not a number
    // gives 0.
    p.pageid = parts.size() > 23 ? toDecimal(part(23)) : 1;

    const QStringList host = part(2).split(QLatin1Char(':'));
    p.ip = host.at(0);
    p.port = host.size() > 1 ? host.at(1) : QString();
    return true;
}

bool parse(const QString& text, const QByteArray* cipherKey)
{
    if (!text.contains(WebApi::kStartScheme))
        return parsePathForm(text);
    return parseQueryForm(text, cipherKey);
}

} // namespace

LaunchParams& launchParams()
{
    static LaunchParams params;
    return params;
}

bool parseLaunchParams(const QString& text)
{
    return parse(text, nullptr);
}

bool parseLaunchParams(const QString& text, const QByteArray& cipherKey)
{
    return parse(text, &cipherKey);
}

QString getServerHost() { return launchParams().ip; }

int getServerPort()
{
    // No port means 80, the HTTP default, which matches getWebBaseUrl leaving the port out. A port
    // that is not a number gives 0.
    const QString& port = launchParams().port;
    return port.isEmpty() ? 80 : toDecimal(port);
}

QString getWebBaseUrl()
{
    const LaunchParams& p = launchParams();
    if (p.port.isEmpty())
        return QStringLiteral("http://%1").arg(p.ip);
    return QStringLiteral("http://%1:%2").arg(p.ip, p.port);
}

QString getMeetingId() { return launchParams().meetingid; }
void setMeetingId(const QString& meetingId) { launchParams().meetingid = meetingId; }
QString getNickName() { return launchParams().nickname; }
QString getPassword() { return launchParams().pwd; }
int getUserType() { return toDecimal(launchParams().usertype); }
void setUserType(int userType) { launchParams().usertype = QString::number(userType); }
int getThirdId() { return launchParams().thirdid; }
QString getLinkName() { return launchParams().linkname; }
QString getLinkUrl() { return launchParams().linkurl; }
bool isInstantMeeting() { return launchParams().isinstmeeting; }
bool isHardware() { return launchParams().hardware; }
bool isHideMe() { return launchParams().hideme; }
int getMeetingType() { return launchParams().meetingtype; }
QString getMeetingTitle() { return launchParams().meetingtitle; }
QString getJumpUrl() { return launchParams().jumpurl; }
int getFileId() { return launchParams().fileid; }
int getPageId() { return launchParams().pageid; }
bool isKickOthersAfterLeaving() { return launchParams().kickothersafterleaving; }
QString getHeadUrl() { return launchParams().headurl; }
QString getCourseId() { return launchParams().courseid; }
bool isEnableLocalRecord() { return launchParams().enablelocalrecord; }
bool isAutoLocalRecord() { return launchParams().isautolocalrecord; }
