// The stand-in document server's reading of upload bodies: any bytes as a
// multipart/form-data body (the first line is the Content-Type header). What
// it accepts must be what the bytes say: every part's body is a piece of the
// input, found between the boundary's delimiters, in order.
#include "FuzzSupport.h"
#include "MultipartForm.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int newline = input.indexOf('\n');
    if (newline < 0)
        return 0;
    const QByteArray contentType = input.left(newline);
    const QByteArray body = input.mid(newline + 1);
    QList<MultipartPart> parts;
    QString error;
    if (!MultipartForm::parse(contentType, body, &parts, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(parts.isEmpty());
        return 0;
    }
    const QByteArray boundary = MultipartForm::boundaryOf(contentType);
    FUZZ_CHECK(!boundary.isEmpty() && boundary.size() <= 70);
    FUZZ_CHECK(body.startsWith("--" + boundary + "\r\n"));
    FUZZ_CHECK(!parts.isEmpty() && parts.size() <= 32);
    int from = 0;
    for (const MultipartPart& part : parts) {
        FUZZ_CHECK(!part.name.isEmpty());
        FUZZ_CHECK(!part.body.contains("\r\n--" + boundary));
        const int at = body.indexOf("\r\n\r\n" + part.body + "\r\n--" + boundary, from);
        FUZZ_CHECK(at >= 0);
        from = at + 4 + part.body.size();
    }
    return 0;
}
