// The remote-control page's frames: any text as a frame, read the way the
// server reads it and answered the way it answers. Every frame gets no
// reply or exactly one JSON object that is a reply ("t" 1) with a code the
// protocol knows.
#include "FuzzSupport.h"
#include "network/RemoteCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

// Qt 5.15's JSON reader leaks the earlier value of a repeated key (see
// fuzz_webapi); our own leaks still show. The stacks must reach the reader
// from the deepest frame let through (32 levels).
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
    if (size > 64 * 1024)
        return 0; // the server closes bigger frames before reading them
    const QString frame = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const RemoteCommand command = RemoteCommand::parse(frame);
    QString reply;
    switch (command.kind()) {
    case RemoteCommand::Ignore:
        return 0;
    case RemoteCommand::Error:
        FUZZ_CHECK(!command.errorText().isEmpty());
        reply = RemoteCommand::buildErrorReply(command.errorText());
        break;
    case RemoteCommand::Run:
        FUZZ_CHECK(command.code() >= 0 && command.code() <= RemoteCommand::kLastCode);
        for (int i = -1; i < 16; ++i) {
            (void)command.intArg(i);
            (void)command.boolArg(i);
            (void)command.textArg(i);
        }
        reply = RemoteCommand::buildResultReply(QJsonArray{command.textArg(10), command.intArg(0)}, command.code());
        break;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8(), &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isObject());
    const QJsonObject object = document.object();
    FUZZ_CHECK(object.size() == 3);
    FUZZ_CHECK(object.value(QLatin1String("t")).toInt(-9) == 1);
    const int code = object.value(QLatin1String("v")).toInt(-9);
    FUZZ_CHECK(code == -1 || (code >= 0 && code <= RemoteCommand::kLastCode));
    const QJsonArray p = object.value(QLatin1String("p")).toArray();
    FUZZ_CHECK(p.size() == 2 && p.at(0).toInt(-9) == (code == -1 ? 1 : 0));
    return 0;
}
