// The live push's settings, microphone name and push address, all outside
// text, through the ffmpeg argument list: either a refusal, or a list made
// only of the options the push uses, with the address last and nowhere else.
#include "FuzzSupport.h"
#include "meeting/LivePushCommand.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // First byte: devices and environment; the rest: five texts split at NUL.
    const uint8_t flags = data[0];
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data + 1), int(size - 1)).split('\0');
    auto part = [&parts](int i) { return QString::fromUtf8(parts.value(i)); };

    LivePushCommand::Devices devices;
    devices.hasDevice = flags & 1;
    devices.microphoneCount = (flags >> 1) & 3;
    devices.speakerCount = (flags >> 3) & 1;
    devices.microphoneName = part(3);
    const CaptureSources sources({(flags & 16) ? QStringLiteral(":0") : QString(), bool(flags & 32)});
    const LivePushCommand command({part(0), part(1), part(2)}, devices, sources);
    const QString address = part(4);

    QStringList args;
    QString error;
    if (!command.arguments(address, &args, &error)) {
        FUZZ_CHECK(args.isEmpty() && !error.isEmpty());
        return 0;
    }
    static const QSet<QString> options{"-f",      "-i",    "-filter_complex", "-framerate", "-s",
                                       "-vcodec", "-vf",   "-b:v",            "-codec:a",   "-ac",
                                       "-ar",     "-pix_fmt", "-tune",        "-preset",    "-g"};
    FUZZ_CHECK(!args.isEmpty() && args.last() == address);
    FUZZ_CHECK(args.indexOf(address) == args.size() - 1 || !address.startsWith(QLatin1Char('-')));
    FUZZ_CHECK(!address.startsWith(QLatin1Char('-')));
    // Options and their values alternate; no value may read as an option.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        FUZZ_CHECK(options.contains(args.at(i)));
        FUZZ_CHECK(!args.at(i + 1).startsWith(QLatin1Char('-')));
    }
    FUZZ_CHECK(args.size() % 2 == 1);
    return 0;
}
