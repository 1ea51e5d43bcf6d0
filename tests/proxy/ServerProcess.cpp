/*
 * Runs a server program as a child process and turns its two output streams into a port, an error
 * text and a log. start() finds host and port in standard output, while standard error collects in
 * m_log, which waitForLog() and log() extend and stop() searches at the end. Nothing is read in
 * the background, so the log grows only when one of these methods is called.
 */
#include "ServerProcess.h"

#include <QElapsedTimer>
#include <QRegularExpression>

QString ServerProcess::programPath()
{
    return QStringLiteral(TALVO_PROGRAM_DIR "/meetingserver");
}

bool ServerProcess::start(const QStringList& options)
{
    m_process.setProgram(programPath());
    // Port 0 lets the system choose a free port, so the real one is known only from the ready
    // line.
    m_process.setArguments(QStringList {QStringLiteral("--port"), QStringLiteral("0")} + options);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    static const QRegularExpression ready(QStringLiteral("listening on ([0-9.]+):([0-9]+)"));
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kPatienceMs && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        // Output may arrive in pieces, so the pattern is tried on everything read so far.
        out += m_process.readAllStandardOutput();
        QRegularExpressionMatch match = ready.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_host = match.captured(1);
            m_port = static_cast<quint16>(match.captured(2).toUInt());
            return true;
        }
    }
    m_process.waitForFinished(1000);
    m_error = QString::fromUtf8(out + m_process.readAllStandardError());
    return false;
}

QByteArray ServerProcess::log()
{
    m_log += m_process.readAllStandardError();
    return m_log;
}

bool ServerProcess::waitForLog(const QString& text, int timeoutMs)
{
    const QByteArray wanted = text.toUtf8();
    QElapsedTimer clock;
    clock.start();
    while (!m_log.contains(wanted) && clock.elapsed() < timeoutMs && m_process.state() == QProcess::Running) {
        // This waits on standard output, the default read channel, so the short timeout bounds how
        // late standard error is noticed.
        m_process.waitForReadyRead(50);
        m_log += m_process.readAllStandardError();
    }
    return m_log.contains(wanted);
}

int ServerProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
            return -1;
        }
    }
    // A sanitizer report of the server fails the test that stops it.
    m_log += m_process.readAllStandardError();
    // Searching the whole log also finds reports that an earlier log() or waitForLog() already
    // read.
    const QByteArray& errors = m_log;
    if (errors.contains("ERROR: AddressSanitizer") || errors.contains("runtime error:")
        || errors.contains("WARNING: ThreadSanitizer")) {
        qWarning("%s", errors.constData());
        return -2;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}
