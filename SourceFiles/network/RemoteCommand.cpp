/*
 * Translates between the page's JSON frames and typed commands, in both directions. parse sorts a
 * frame into Ignore, Error or Run and keeps the argument array; the caller then reads arguments by
 * position, and the build functions write the answers. In a frame "t" tells a reply (1) from other
 * messages (0), "v" holds the code and "p" the payload.
 */
#include "RemoteCommand.h"

#include "JsonReply.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

const QString RemoteCommand::kErrorParse = QString::fromUtf8("\xE5\x91\xBD\xE4\xBB\xA4\xE6\xA0\xBC\xE5\xBC\x8F\xE8\xA7\xA3\xE6\x9E\x90\xE5\xA4\xB1\xE8\xB4\xA5");
const QString RemoteCommand::kErrorVolume = QString::fromUtf8("\xE8\xAE\xBE\xE7\xBD\xAE\xE9\x9F\xB3\xE9\x87\x8F\xE5\xA4\xB1\xE8\xB4\xA5");
const QString RemoteCommand::kErrorUnknown = QString::fromUtf8("\xE6\x9C\xAA\xE7\x9F\xA5\xE5\x91\xBD\xE4\xBB\xA4");
const QString RemoteCommand::kErrorTooMany = QString::fromUtf8("\xE5\x91\xBD\xE4\xBB\xA4\xE8\xBF\x87\xE4\xBA\x8E\xE9\xA2\x91\xE7\xB9\x81");

namespace {

// A command is two levels deep ({"p": [...]}); Qt's reader recurses per
// level and loses memory on repeated keys, so a frame nested far deeper
// than any command never reaches it.
constexpr int kMaxDepth = 32;

QString write(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace

// 3 and 3.0 give 3, while 2.5, 3000000000 and the string "5" give 0. A caller therefore can't tell
// a bad value from a real 0.
int RemoteCommand::integralOrZero(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number)
        return 0;
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined.
    if (number < double(std::numeric_limits<int>::min()) || number > double(std::numeric_limits<int>::max()))
        return 0;
    return int(number);
}

RemoteCommand RemoteCommand::parse(const QString& frame)
{
    RemoteCommand command;
    const QByteArray text = frame.toUtf8();
    QJsonParseError error;
    const QJsonDocument document = JsonReply::nestedDeeperThan(text, kMaxDepth) ? QJsonDocument()
                                                                                 : QJsonDocument::fromJson(text, &error);
    // The null test must come first: for a frame nested too deeply fromJson never runs, and error
    // is left unset.
    if (document.isNull() || error.error != QJsonParseError::NoError) {
        command.m_kind = Error;
        command.m_error = kErrorParse;
        return command;
    }
    // A top-level array reads as an empty object, so as command 0.
    const QJsonObject object = document.object();
    // The command still has its default kind, Ignore, here.
    if (integralOrZero(object.value(QLatin1String("t"))) == 1)
        return command; // a reply: answered by nothing
    command.m_args = object.value(QLatin1String("p")).toArray();
    command.m_code = integralOrZero(object.value(QLatin1String("v")));
    // A missing or non-integral "v" has become 0 by now and passes as command 0; only numbers
    // outside 0 to kLastCode are refused.
    if (command.m_code < 0 || command.m_code > kLastCode) {
        command.m_kind = Error;
        command.m_error = kErrorUnknown;
        return command;
    }
    command.m_kind = Run;
    return command;
}

QJsonValue RemoteCommand::arg(int position) const
{
    // Undefined is neither number, bool nor string, so the typed readers turn a missing argument
    // into their default value.
    if (position < 0 || position >= m_args.size())
        return QJsonValue(QJsonValue::Undefined);
    return m_args.at(position);
}

int RemoteCommand::intArg(int position) const
{
    return integralOrZero(arg(position));
}

bool RemoteCommand::boolArg(int position) const
{
    const QJsonValue value = arg(position);
    return value.isBool() && value.toBool();
}

QString RemoteCommand::textArg(int position) const
{
    return arg(position).toString();
}

QString RemoteCommand::buildStateMessage(const QJsonArray& payload, int type)
{
    return write(QJsonObject{{QStringLiteral("t"), 0}, {QStringLiteral("v"), type}, {QStringLiteral("p"), payload}});
}

// The first element of "p" is the outcome: 1 with a text here, 0 with the result array in
// buildResultReply.
QString RemoteCommand::buildErrorReply(const QString& text, int code)
{
    return write(QJsonObject{{QStringLiteral("t"), 1}, {QStringLiteral("v"), code},
                             {QStringLiteral("p"), QJsonArray{1, text}}});
}

QString RemoteCommand::buildResultReply(const QJsonArray& result, int code)
{
    return write(QJsonObject{{QStringLiteral("t"), 1}, {QStringLiteral("v"), code},
                             {QStringLiteral("p"), QJsonArray{0, result}}});
}
