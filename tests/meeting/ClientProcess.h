#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

// One meetingclient in a process of its own, with the lines it reported.
class ClientProcess
{
public:
    // Not started yet: for a helper that starts clients one after another.
    ClientProcess() = default;
    explicit ClientProcess(const QString& address, const QStringList& options = QStringList())
    {
        start(address, options);
    }

    void start(const QString& address, const QStringList& options = QStringList())
    {
        m_process.setProgram(QStringLiteral(TALVO_TESTS_BIN "/meetingclient"));
        m_process.setArguments(QStringList{address} + options);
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
            readLines();
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
                break;
        }
        return m_lines.contains(line);
    }

    // Sends the command until the client answers with that line; for state
    // that settles a moment after the event that changed it.
    bool askUntil(const QString& command, const QString& answer, int tries = 40)
    {
        for (int i = 0; i < tries; ++i) {
            send((command + QLatin1Char('\n')).toUtf8().constData());
            if (waitFor(answer, 250))
                return true;
        }
        return false;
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
            readLines();
        } while (clock.elapsed() < timeoutMs && m_process.state() != QProcess::NotRunning);
        return QString();
    }

    // Written at once: a test that then waits on another client runs no
    // event loop that would write it later.
    void send(const char* command)
    {
        m_process.write(command);
        m_process.waitForBytesWritten(5000);
    }
    // One command line; the line end is added.
    void send(const QString& command)
    {
        send((command.endsWith(QLatin1Char('\n')) ? command : command + QLatin1Char('\n')).toUtf8().constData());
    }
    // Forgets the report so far, to wait for a line again.
    void forget() { m_lines.clear(); }
    // The engine operations recorded so far that start with prefix, each as
    // "call OPERATION".
    QStringList engineCalls(const QString& prefix)
    {
        forget();
        send(QStringLiteral("calls %1\n").arg(prefix));
        if (waitForPrefix(QStringLiteral("calls ")).isEmpty())
            return {QStringLiteral("no answer")};
        QStringList calls;
        for (const QString& line : qAsConst(m_lines))
            if (line.startsWith(QLatin1String("call ")))
                calls << line;
        return calls;
    }
    QProcess& process() { return m_process; }
    QStringList lines()
    {
        readLines();
        return m_lines;
    }

private:
    void readLines()
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QStringList m_lines;
};
