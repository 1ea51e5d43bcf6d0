#include "ChairmanRequest.h"

#include "network/FormBody.h"
#include "network/JsonReply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ChairmanRequest {

QByteArray param(const QString& meetingId, const QString& password)
{
    bool isNumber = false;
    const qlonglong id = meetingId.toLongLong(&isNumber, 10);
    const QJsonObject object{{QStringLiteral("meetingid"), isNumber ? id : 0},
                             {QStringLiteral("pwd"), QString::fromLatin1(password.toUtf8().toPercentEncoding())}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray body(const QString& meetingId, const QString& password)
{
    return FormBody().add(QStringLiteral("param"), QString::fromUtf8(param(meetingId, password))).toByteArray();
}

Answer read(bool networkError, const QByteArray& answer)
{
    if (networkError || answer.isEmpty())
        return Answer::Ignored;
    QVariantMap object;
    if (!JsonReply::parseObject(answer, &object) || !object.contains(QStringLiteral("result")))
        return Answer::Refused;
    // Only a real zero accepts: a text that merely reads as 0 does not.
    const QVariant result = object.value(QStringLiteral("result"));
    const bool isNumber = result.userType() == QMetaType::Double || result.userType() == QMetaType::Int
                          || result.userType() == QMetaType::LongLong;
    return isNumber && result.toDouble() == 0 ? Answer::Accepted : Answer::Refused;
}

} // namespace ChairmanRequest
