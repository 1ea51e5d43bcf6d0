/*
 * Chooses ffmpeg input options for sound and screen according to an Environment, with generated
 * input where a source is absent. The choice rests on the copy taken at construction, so a sound
 * server or display that appears after detect() goes unnoticed by existing objects.
 */
#include "CaptureSources.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <unistd.h>

namespace {

QString pulseSocketPath()
{
    const QString server = QString::fromLocal8Bit(qgetenv("PULSE_SERVER"));
    // "unix:/tmp/pulse" gives "/tmp/pulse".
    if (server.startsWith(QLatin1String("unix:")))
        return server.mid(5);
    if (!server.isEmpty())
        return QString(); // a network server: not probed here
    QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty())
        runtime = QStringLiteral("/run/user/%1").arg(getuid());
    return runtime + QStringLiteral("/pulse/native");
}

bool pulseAnswers()
{
    const QString path = pulseSocketPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QLocalSocket socket;
    // A socket file can outlast its server, so its existence proves little; only a connection
    // does. This blocks the caller for up to 500 ms.
    socket.connectToServer(path);
    const bool connected = socket.waitForConnected(500);
    socket.abort();
    return connected;
}

} // namespace

CaptureSources::Environment CaptureSources::detect()
{
    Environment environment;
    environment.display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    environment.pulse = pulseAnswers();
    return environment;
}

QStringList CaptureSources::silence() const
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("anullsrc=r=44100:cl=stereo")};
}

QStringList CaptureSources::microphone(const QString& name) const
{
    if (!m_environment.pulse)
        return silence();
    return {QStringLiteral("-f"), QStringLiteral("pulse"), QStringLiteral("-i"), name};
}

QStringList CaptureSources::speakers() const
{
    if (!m_environment.pulse)
        return silence();
    return {QStringLiteral("-f"), QStringLiteral("pulse"), QStringLiteral("-i"), QStringLiteral("@DEFAULT_MONITOR@")};
}

QStringList CaptureSources::screen(const QString& resolution) const
{
    if (m_environment.display.isEmpty())
        return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=rate=25:size=") + resolution};
    // ffmpeg applies input options to the next -i, so the format and frame rate must precede it.
    // The resolution is not used here.
    return {QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-framerate"), QStringLiteral("25"),
            QStringLiteral("-i"), m_environment.display};
}
