#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

// An application/x-www-form-urlencoded body whose fields keep the order in
// which they were added. Every byte of a key or value other than the
// unreserved characters (letters, digits, "-", ".", "_", "~") is
// percent-encoded from its UTF-8 form, so "+", "%", spaces, "&" and "=" reach
// any standard form decoder unchanged.
class FormBody
{
public:
    FormBody& add(const QString& key, const QString& value);
    FormBody& add(const QString& key, qlonglong value);

    QByteArray toByteArray() const;
    bool isEmpty() const { return m_fields.isEmpty(); }

    static QByteArray encode(const QString& text);

private:
    QVector<QPair<QString, QString>> m_fields;
};
