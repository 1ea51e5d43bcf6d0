/*
 * Collects form fields in call order and joins them as key=value pairs, encoding both sides first
 * so that the separators stay unambiguous.
 */
#include "FormBody.h"

FormBody& FormBody::add(const QString& key, const QString& value)
{
    m_fields.append(qMakePair(key, value));
    return *this;
}

FormBody& FormBody::add(const QString& key, qlonglong value)
{
    return add(key, QString::number(value));
}

QByteArray FormBody::encode(const QString& text)
{
    // Without exclusions Qt leaves exactly the unreserved set as it is.
    return text.toUtf8().toPercentEncoding();
}

QByteArray FormBody::toByteArray() const
{
    QByteArray body;
    for (const auto& field : m_fields) {
        // Each field adds at least "=", so an empty body means the first field.
        if (!body.isEmpty())
            body += '&';
        body += encode(field.first);
        body += '=';
        body += encode(field.second);
    }
    return body;
}
