// The document server's answers to the whiteboard: any bytes as the body of
// a document-list, upload or delete answer, read into the board's records.
// A body counts as success only when it is a JSON object whose "result" is
// 0; what the list yields then goes through the page-address rules.
#include "DocumentAddress.h"
#include "DocumentAnswer.h"
#include "FuzzSupport.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// Qt 5.15's JSON reader leaks the earlier value of a repeated key that holds
// an object or an array; see fuzz_webapi.cpp. Full stacks let the
// suppression name the function while leaks of our own still show.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0:malloc_context_size=255";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QJsonDocument::fromJson\n";
}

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
    const int result = DocumentAnswer::result(body);

    QList<DocumentEntry> entries;
    const int listed = DocumentAnswer::readList(body, &entries);
    FUZZ_CHECK(listed == result);
    FUZZ_CHECK(listed == 0 || entries.isEmpty());

    ReadyFile file;
    file.fileName = QStringLiteral("kept");
    const int uploaded = DocumentAnswer::readUpload(body, &file);
    FUZZ_CHECK(uploaded == result);
    FUZZ_CHECK(file.fileName == QLatin1String("kept"));
    if (uploaded != 0)
        FUZZ_CHECK(file.fileid == 0 && file.swfpath.isEmpty() && file.pdfpath.isEmpty());

    for (const DocumentEntry& entry : entries) {
        const QString url = QStringLiteral("http://doc.host:1/") + (entry.pdfpath.isEmpty() ? entry.swfpath : entry.pdfpath);
        const QString page = DocumentAddress::pageAddress(url, entry.pagenum);
        const QString cached = DocumentAddress::cacheFileOf(QStringLiteral("/cache"), page);
        FUZZ_CHECK(cached.isEmpty() || (cached.startsWith(QLatin1String("/cache/")) && cached.count('/') == 2));
    }
    return 0;
}
