/*
 * Turns a form body into an ordered list of key and value pairs: decode splits at "&" and at the
 * first "=", and decodePart undoes the escapes of each half. On an error the fields read so far
 * stay in the list, so callers must go by the return value. The lookups return the first match,
 * and contains tells a missing key from an empty value.
 */
#include "WebApiForm.h"

#include <QTextCodec>

namespace {

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Minus one marks a character that is no hex digit, which decodePart treats as a broken
    // escape.
    return -1;
}

bool decodePart(const QByteArray& part, QString* text, QString* error)
{
    // Bytes are collected first and converted once at the end, since a single character may span
    // several escapes.
    QByteArray bytes;
    for (int i = 0; i < part.size(); ++i) {
        const char c = part.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // Both digits must lie inside this part: "%41" has size 3 and passes at i = 0, giving
            // 4 * 16 + 1 = 65, "A"; "%4" fails.
            const bool complete = i + 2 < part.size();
            const int high = complete ? hexValue(part.at(i + 1)) : -1;
            const int low = complete ? hexValue(part.at(i + 2)) : -1;
            if (high < 0 || low < 0) {
                *error = QStringLiteral("broken percent escape");
                return false;
            }
            bytes += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop itself steps over the percent sign.
            i += 2;
        } else if (isUnreserved(c)) {
            bytes += c;
        } else {
            *error = QStringLiteral("raw byte 0x%1 in form field").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
            return false;
        }
    }
    QTextCodec::ConverterState state;
    *text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0) {
        *error = QStringLiteral("form field is not UTF-8");
        return false;
    }
    return true;
}

} // namespace

namespace WebApiForm {

bool decode(const QByteArray& body, WebApiFields* fields, QString* error)
{
    // An empty body is valid and gives no fields.
    fields->clear();
    if (body.isEmpty())
        return true;
    for (const QByteArray& pair : body.split('&')) {
        const int eq = pair.indexOf('=');
        // An empty pair fails here too, so "a=1&&b=2" and a trailing "&" are rejected.
        if (eq < 0) {
            *error = QStringLiteral("form field without \"=\"");
            return false;
        }
        QString key;
        QString value;
        // Only the first "=" separates; a second raw one, as in "a=b=c", lands in the value and is
        // refused by decodePart.
        if (!decodePart(pair.left(eq), &key, error) || !decodePart(pair.mid(eq + 1), &value, error))
            return false;
        fields->append(qMakePair(key, value));
    }
    return true;
}

QString value(const WebApiFields& fields, const QString& key)
{
    for (const auto& field : fields) {
        if (field.first == key)
            return field.second;
    }
    return QString();
}

bool contains(const WebApiFields& fields, const QString& key)
{
    for (const auto& field : fields) {
        if (field.first == key)
            return true;
    }
    return false;
}

} // namespace WebApiForm
