// Addresses of whiteboard documents from the server or other clients,
// through the page, media and cache-name rules: the number lands in the last
// path segment (never in the host), and a cache name is one file inside the
// cache folder or a refusal.
#include "DocumentAddress.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

void checkCacheName(const QString& address)
{
    const QString name = DocumentAddress::lastSegment(address);
    const QString cached = DocumentAddress::cacheFileOf(QStringLiteral("/cache/talvo/"), address);
    FUZZ_CHECK(name.isEmpty() == cached.isEmpty());
    if (cached.isEmpty())
        return;
    FUZZ_CHECK(cached.startsWith(QLatin1String("/cache/talvo/")));
    const QString file = cached.mid(13);
    FUZZ_CHECK(!file.contains(QLatin1Char('/')) && file.endsWith(QLatin1Char('-') + name));
    FUZZ_CHECK(QDir::cleanPath(cached) == cached);
    FUZZ_CHECK(name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('\\'))
               && !name.contains(QLatin1Char(':')));
    for (const QChar c : name)
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f);
}

void checkNumbered(const QString& address, const QString& numbered)
{
    if (numbered.isEmpty())
        return;
    const QUrl before(address, QUrl::TolerantMode);
    const QUrl after(numbered, QUrl::TolerantMode);
    FUZZ_CHECK(after.isValid());
    FUZZ_CHECK(after.scheme() == before.scheme());
    FUZZ_CHECK(after.host() == before.host());
    FUZZ_CHECK(after.port() == before.port());
    FUZZ_CHECK(after.query() == before.query());
    checkCacheName(numbered);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const int page = data[0];
    const QString address = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    checkCacheName(address);
    checkNumbered(address, DocumentAddress::pageAddress(address, page));
    checkNumbered(address, DocumentAddress::mediaAddress(address));
    (void)DocumentAddress::suffix(address);
    return 0;
}
