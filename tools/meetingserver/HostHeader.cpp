/*
 * Tests the Host header against one pattern; an empty value or one with a slash gives the loopback
 * address.
 */
#include "HostHeader.h"

#include <QRegularExpression>

namespace HostHeader {

QString safeHost(const QByteArray& host)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9.\\-\\[\\]:]{1,255}$"));
    const QString text = QString::fromLatin1(host);
    return form.match(text).hasMatch() ? text : QStringLiteral("127.0.0.1");
}

} // namespace HostHeader
