// The stand-in server's reading of web API request bodies (strict form
// decoding). What it accepts must be exactly what the bytes say: each
// decoded text, written back as UTF-8, gives the percent-decoded bytes, and
// the fields encoded again decode to the same fields.
#include "FuzzSupport.h"
#include "WebApiForm.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray plainBytes(const QByteArray& part)
{
    QByteArray spaced = part;
    spaced.replace('+', ' ');
    return QByteArray::fromPercentEncoding(spaced);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    WebApiFields fields;
    QString error;
    if (!WebApiForm::decode(body, &fields, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    if (body.isEmpty())
        return 0;
    const QList<QByteArray> pairs = body.split('&');
    FUZZ_CHECK(pairs.size() == fields.size());
    QByteArray again;
    for (int i = 0; i < pairs.size(); ++i) {
        const int eq = pairs[i].indexOf('=');
        FUZZ_CHECK(fields[i].first.toUtf8() == plainBytes(pairs[i].left(eq)));
        FUZZ_CHECK(fields[i].second.toUtf8() == plainBytes(pairs[i].mid(eq + 1)));
        if (i > 0)
            again += '&';
        again += QUrl::toPercentEncoding(fields[i].first) + '=' + QUrl::toPercentEncoding(fields[i].second);
    }
    WebApiFields reread;
    FUZZ_CHECK(WebApiForm::decode(again, &reread, &error));
    FUZZ_CHECK(reread == fields);
    return 0;
}
