#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Strict application/x-www-form-urlencoded decoding, as a careful web
// framework does it: a raw byte other than the unreserved characters and
// "+" (a space), a broken "%" escape or text that is not UTF-8 rejects the
// whole body, so a client that encodes wrongly is caught instead of
// silently reading altered values.
using WebApiFields = QList<QPair<QString, QString>>;

namespace WebApiForm {

bool decode(const QByteArray& body, WebApiFields* fields, QString* error);
QString value(const WebApiFields& fields, const QString& key);
bool contains(const WebApiFields& fields, const QString& key);

} // namespace WebApiForm
