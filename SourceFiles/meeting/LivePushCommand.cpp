/*
 * Stored settings, device counts and a push address are turned into an ffmpeg argument list. The
 * constructor checks the three settings once and replaces unusable ones by defaults, so
 * arguments() can use them without another look. The address is checked on each call of
 * arguments() instead, and a refused one yields no list. The program path is found separately and
 * depends on none of this state.
 */
#include "LivePushCommand.h"

#include "Utilities.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

const char* const LivePushCommand::kDefaultFps = "25";
const char* const LivePushCommand::kDefaultBitrate = "2500k";
const char* const LivePushCommand::kDefaultResolution = "1280x720";

namespace {

const char* const kSystemFfmpeg = "/usr/bin/ffmpeg";

// Format characters count as well as control characters, because they are just as invisible: a
// zero-width space makes the text unusable here.
bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    return false;
}

// Returns the text unchanged or the fallback, never a repaired value. The range test runs only
// after the form has matched, so inRange can rely on digits; a null inRange means that the form
// alone decides.
QString checked(const char* key, const QString& text, const QRegularExpression& form, const char* fallback,
                bool (*inRange)(const QString&) = nullptr)
{
    if (form.match(text).hasMatch() && (!inRange || inRange(text)))
        return text;
    // The three values are filled in by one arg() call, so a "%3" inside the stored text is logged
    // as it stands and not replaced.
    qWarning().noquote() << QStringLiteral("Live setting %1 \"%2\" unusable; %3 used instead")
                                .arg(QLatin1String(key), text.toHtmlEscaped(), QLatin1String(fallback));
    return QLatin1String(fallback);
}

// The form lets three digits through, so the limits are tested here: "60" is kept, while "0" and
// "999" both end as "25".
bool fpsInRange(const QString& text)
{
    const int fps = text.toInt();
    return fps >= 1 && fps <= 120;
}

// A name the sound server gives; one that could be read as an option or
// holds control characters is not used.
QString usableMicrophoneName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('-')) || hasControlCharacter(name)) {
        qWarning().noquote() << "Live push: microphone name unusable; the default source is used";
        return QStringLiteral("default");
    }
    return name;
}

} // namespace

// The defaults given here cover missing entries only. A malformed entry comes back as stored and
// is replaced later, in the constructor.
LivePushCommand::Settings LivePushCommand::Settings::fromConfig()
{
    Settings settings;
    settings.fps = Utilities::GetConfigValue(QStringLiteral("Live"), QStringLiteral("fps"),
                                             QLatin1String(kDefaultFps)).toString();
    settings.bitrate = Utilities::GetConfigValue(QStringLiteral("Live"), QStringLiteral("bitrate"),
                                                 QLatin1String(kDefaultBitrate)).toString();
    settings.resolution = Utilities::GetConfigValue(QStringLiteral("Live"), QStringLiteral("resolution"),
                                                    QLatin1String(kDefaultResolution)).toString();
    return settings;
}

LivePushCommand::LivePushCommand(const Settings& settings, const Devices& devices, const CaptureSources& sources)
    : m_fps(checkedFps(settings.fps))
    , m_bitrate(checkedBitrate(settings.bitrate))
    , m_resolution(checkedResolution(settings.resolution))
    , m_devices(devices)
    , m_sources(sources)
{
}

// A negative index also gives 0, and so does a count of 0, so the result names a real microphone
// only when count is above 0.
int LivePushCommand::microphoneIndex(int selected, int count)
{
    return selected >= 0 && selected < count ? selected : 0;
}

QString LivePushCommand::checkedFps(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,3}$"));
    return checked("fps", text, form, kDefaultFps, fpsInRange);
}

// Digits with an optional small k: "2500k" and "800000" are kept, "2.5M" becomes the default.
QString LivePushCommand::checkedBitrate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,9}k?$"));
    return checked("bitrate", text, form, kDefaultBitrate);
}

QString LivePushCommand::checkedResolution(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,5}x[0-9]{1,5}$"));
    return checked("resolution", text, form, kDefaultResolution);
}

// A host path such as rtmp with a server name passes; an http address fails on the scheme, and an
// rtmp address with three slashes fails because its host is empty.
bool LivePushCommand::isPushAddress(const QString& address)
{
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')) || hasControlCharacter(address))
        return false;
    for (const QChar c : address)
        if (c.isSpace())
            return false;
    // Strict mode makes malformed text invalid, where the tolerant default would try to correct
    // it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("rtmp") || scheme == QLatin1String("rtmps"))
           && !url.host().isEmpty();
}

// The list is written only on success, so after a refusal the caller's old content is still there.
// error may be null, arguments may not.
bool LivePushCommand::arguments(const QString& pushAddress, QStringList* arguments, QString* error) const
{
    if (!isPushAddress(pushAddress)) {
        if (error)
            *error = QStringLiteral("push address refused: only rtmp or rtmps addresses are pushed to");
        return false;
    }
    QStringList list;
    // Without a device object the counts are ignored, and the push then carries the screen alone.
    const int microphones = m_devices.hasDevice ? m_devices.microphoneCount : 0;
    if (microphones > 0)
        list << m_sources.microphone(usableMicrophoneName(m_devices.microphoneName));
    if (m_devices.hasDevice && m_devices.speakerCount > 0) {
        list << m_sources.speakers();
        // amix waits for two inputs, so it is added only when both microphone and speakers are in
        // the list. With duration=first the mix ends with the first input, the microphone, which
        // is why that one is added before the speakers.
        if (microphones > 0)
            list << QStringLiteral("-filter_complex") << QStringLiteral("amix=inputs=2:duration=first:dropout_transition=2");
    }
    list << m_sources.screen(m_resolution);
    // ffmpeg applies options to the next file named after them, so these must stay between the
    // inputs and the address to act on the output.
    list << QStringLiteral("-s") << m_resolution << QStringLiteral("-framerate") << m_fps
         << QStringLiteral("-vcodec") << QStringLiteral("libx264") << QStringLiteral("-vf")
         << QStringLiteral("fps=fps=") + m_fps << QStringLiteral("-b:v") << m_bitrate;
    // The value after -g is the longest distance between key frames, in frames: at 25 frames a
    // second, 120 is 4.8 seconds.
    list << QStringLiteral("-codec:a") << QStringLiteral("aac") << QStringLiteral("-ac") << QStringLiteral("2")
         << QStringLiteral("-ar") << QStringLiteral("44100") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
         << QStringLiteral("-tune") << QStringLiteral("zerolatency") << QStringLiteral("-preset")
         << QStringLiteral("ultrafast") << QStringLiteral("-f") << QStringLiteral("flv") << QStringLiteral("-g")
         << QStringLiteral("120") << pushAddress;
    *arguments = list;
    return true;
}

QString LivePushCommand::programPath()
{
    // The name is appended without a separator, so appDirPath has to end with a slash.
    const QString beside = appDirPath + QStringLiteral("ffmpeg");
    const QFileInfo info(beside);
    if (info.isFile() && info.isExecutable())
        return beside;
    // Returned without looking whether it exists; a missing ffmpeg shows only when the program is
    // started.
    return QLatin1String(kSystemFfmpeg);
}
