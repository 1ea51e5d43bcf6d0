// Web API answers: any bytes as the body of an answer, read the lenient way
// every answer handler reads it, with the conversions the handlers apply to
// the members, and applied as the server configuration the "getconfig"
// answer fills, and the chairman application's answer.
#include "FuzzSupport.h"
#include "ServerConfig.h"
#include "meeting/ChairmanRequest.h"
#include "network/JsonReply.h"

#include <QCoreApplication>
#include <QVariantList>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication* app = nullptr;

void convertAll(const QVariant& value)
{
    (void)JsonReply::toInt(value);
    (void)JsonReply::toLongLong(value);
    (void)JsonReply::toText(value);
    if (value.type() == QVariant::Map) {
        const QVariantMap map = value.toMap();
#ifdef TALVO_FUZZ_LEAK_ON_PURPOSE
        // The check of the suppression below: a leak of our own, made while
        // handling the answer, must still be reported.
        (void)new QVariantMap(map);
#endif
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            convertAll(it.value());
    } else if (value.type() == QVariant::List) {
        for (const QVariant& item : value.toList())
            convertAll(item);
    }
}

} // namespace

// Qt 5.15's JSON reader leaks the earlier value of a repeated key when that
// value is an object or an array ({"a":{"b":[]},"a":"d"} loses about 100
// bytes). That is Qt's to mend; the suppression names the function the
// memory is allocated in, so leaks of our own still show. It needs full
// stacks through Qt's code (built without frame pointers), deep enough to
// reach that function from the deepest nesting the answer reader lets
// through (32 levels, a few frames each).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0:malloc_context_size=255";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QJsonDocument::fromJson\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    silenceQtMessages();
    app = new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // The chairman application's strict reading: only a number 0 accepts.
    if (ChairmanRequest::read(false, body) == ChairmanRequest::Answer::Accepted)
        FUZZ_CHECK(body.contains('0'));
    QVariantMap object;
    object.insert(QStringLiteral("stale"), 1);
    if (!JsonReply::parseObject(body, &object)) {
        // A refused body must not leave an earlier answer behind.
        FUZZ_CHECK(object.isEmpty());
        return 0;
    }
    convertAll(object);
    applyServerConfig(object);
    return 0;
}
