#include "OwnXServer.h"

#include "XServerQueries.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace {

// The dummy driver offers sixteen outputs, DUMMY0 to DUMMY15, of which only
// the first is on at the start. No input devices: the server runs without a
// keyboard or mouse of the machine's (XTEST still moves its own pointer).
const char kDummyConfig[] = R"(Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 262144
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 4096 2048
    EndSubSection
EndSection
)";

QString modeName(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A variable's value, or a null array when it is not set at all.
QByteArray savedVariable(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
}

void restoreVariable(const char* name, const QByteArray& value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

OwnXServer::~OwnXServer()
{
    stop();
}

bool OwnXServer::fail(const QString& why)
{
    m_error = why;
    stop();
    return false;
}

bool OwnXServer::startServer(const QString& program, const QStringList& arguments)
{
    m_error.clear();
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return fail(program + QStringLiteral(" is not installed (scripts/packages.txt)"));
    if (!m_folder.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // The server writes its display number to standard output once it
    // accepts connections.
    m_server.setProgram(path);
    m_server.setArguments(QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                      QStringLiteral("tcp"), QStringLiteral("-noreset")}
                          + arguments);
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(m_folder.filePath(QStringLiteral("server.err")));
    m_server.start();
    if (!m_server.waitForStarted(10000))
        return fail(program + QStringLiteral(" does not start: ") + m_server.errorString());
    QDeadlineTimer deadline(30000);
    QByteArray out;
    while (!out.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        out += m_server.readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        QFile log(m_folder.filePath(QStringLiteral("server.err")));
        log.open(QIODevice::ReadOnly);
        return fail(program + QStringLiteral(" did not come up: ") + QString::fromLocal8Bit(log.readAll().right(2000)));
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
    m_previousDisplay = savedVariable("DISPLAY");
    m_previousPlatform = savedVariable("QT_QPA_PLATFORM");
    qputenv("DISPLAY", m_display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

bool OwnXServer::startVirtual(const QSize& screen)
{
    return startServer(QStringLiteral("Xvfb"),
                       {QStringLiteral("-screen"), QStringLiteral("0"), modeName(screen) + QStringLiteral("x24")});
}

bool OwnXServer::startDummyOutputs(const QList<QSize>& outputs)
{
    const QString config = m_folder.filePath(QStringLiteral("xorg.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(kDummyConfig) < 0)
        return fail(QStringLiteral("cannot write ") + config);
    file.close();
    // No virtual terminal of the machine's is taken or switched, the
    // system's configuration snippets (input devices) stay out, and so does
    // GLX, which the client does not use and which costs the server's start.
    const QString log = m_folder.filePath(QStringLiteral("Xorg.log"));
    if (!startServer(QStringLiteral("Xorg"),
                     {QStringLiteral("-config"), config, QStringLiteral("-configdir"), m_folder.path(),
                      QStringLiteral("-logfile"), log, QStringLiteral("-novtswitch"), QStringLiteral("-sharevts"),
                      QStringLiteral("-keeptty"), QStringLiteral("-extension"), QStringLiteral("GLX")})) {
        QFile written(log);
        if (written.open(QIODevice::ReadOnly))
            m_error += QStringLiteral("\nXorg.log: ") + QString::fromLocal8Bit(written.readAll().right(2000));
        return false;
    }
    QStringList arguments;
    for (int i = 0; i < outputs.size(); ++i) {
        const QString name = QStringLiteral("DUMMY%1").arg(i);
        // The other outputs list no modes of their own until given one.
        if (i > 0 && !run(QStringLiteral("xrandr"), {QStringLiteral("--addmode"), name, modeName(outputs[i])}))
            return fail(QStringLiteral("xrandr cannot give %1 the mode %2").arg(name, modeName(outputs[i])));
        arguments << QStringLiteral("--output") << name << QStringLiteral("--mode") << modeName(outputs[i]);
        if (i == 0)
            arguments << QStringLiteral("--primary") << QStringLiteral("--pos") << QStringLiteral("0x0");
        else
            arguments << QStringLiteral("--right-of") << m_outputs.last();
        m_outputs << name;
    }
    if (!run(QStringLiteral("xrandr"), arguments))
        return fail(QStringLiteral("xrandr cannot switch the outputs on: ") + arguments.join(QLatin1Char(' ')));
    // The driver reports an output connected once it has a mode, but the
    // server keeps what the last probe found until the next one, and clients
    // (Qt among them) read that: one more query probes the outputs again.
    if (!run(QStringLiteral("xrandr"), {QStringLiteral("--query")}))
        return fail(QStringLiteral("xrandr cannot query the outputs"));
    return true;
}

bool OwnXServer::startWindowManager()
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        m_error = QStringLiteral("openbox is not installed (scripts/packages.txt)");
        return false;
    }
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(10000)) {
        m_error = QStringLiteral("openbox does not start");
        return false;
    }
    // It announces itself on the root window once it manages the screen.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (XServerQueries::windowManagerRunning())
            return true;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("openbox never took the screen");
    return false;
}

bool OwnXServer::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void OwnXServer::stop()
{
    for (QProcess* process : {&m_windowManager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    if (!m_display.isEmpty()) {
        restoreVariable("DISPLAY", m_previousDisplay);
        restoreVariable("QT_QPA_PLATFORM", m_previousPlatform);
    }
    m_display.clear();
}
