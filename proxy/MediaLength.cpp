/*
 * Runs ffprobe on a local file and turns the seconds it prints into milliseconds, blocking the
 * caller meanwhile; failures give 0.
 */
#include "MediaLength.h"

#include <QFileInfo>
#include <QProcess>

namespace {

const char kProbe[] = "/usr/bin/ffprobe";
constexpr int kProbeTimeoutMs = 10000;

} // namespace

qint64 MediaLength::ofFile(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isReadable())
        return 0;
    QProcess probe;
    // "file:" keeps a name that starts with '-' from being read as an option.
    probe.start(QString::fromLatin1(kProbe),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=duration"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1:nokey=1"),
                 QStringLiteral("file:") + file.absoluteFilePath()});
    // The wait also fails when ffprobe could not be started. After a timeout the second wait lets
    // the killed process end before its QProcess is destroyed.
    if (!probe.waitForFinished(kProbeTimeoutMs)) {
        probe.kill();
        probe.waitForFinished();
        return 0;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return 0;
    bool ok = false;
    const double seconds = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toDouble(&ok);
    // "12.3456" becomes 12346; "N/A" does not parse and gives 0.
    return ok && seconds > 0 ? qRound64(seconds * 1000) : 0;
}
