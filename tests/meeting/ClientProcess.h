#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

// One meeting client (tests/meeting/meetingclient) in a process of its own:
// its report lines as they come, and commands to it.
class ClientProcess
{
public:
    explicit ClientProcess(const QString& start, const QStringList& options = {})
    {
        m_process.setProgram(QStringLiteral(TALVO_TESTS_BIN "/meetingclient"));
        m_process.setArguments(QStringList{start} + options);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }

    ~ClientProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits for a line of the client's report.
    bool waitFor(const QString& line, int timeoutMs = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_lines.contains(line) && clock.elapsed() < timeoutMs) {
            m_process.waitForReadyRead(50);
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
                break;
        }
        return m_lines.contains(line);
    }

    int ownId()
    {
        for (const QString& line : qAsConst(m_lines))
            if (line.startsWith(QLatin1String("me ")))
                return line.mid(3).toInt();
        return 0;
    }

    // The rest of the first report line that starts with prefix, once there.
    QString waitForPrefix(const QString& prefix, int timeoutMs = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            for (const QString& line : qAsConst(m_lines))
                if (line.startsWith(prefix))
                    return line.mid(prefix.size());
            m_process.waitForReadyRead(50);
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        } while (clock.elapsed() < timeoutMs && m_process.state() != QProcess::NotRunning);
        return QString();
    }

    void send(const char* command)
    {
        m_process.write(command);
        m_process.waitForBytesWritten(5000);
    }
    // One command line.
    void send(const QString& command) { send((command + QLatin1Char('\n')).toUtf8().constData()); }
    QProcess& process() { return m_process; }
    QStringList lines() const { return m_lines; }

private:
    QProcess m_process;
    QStringList m_lines;
};
