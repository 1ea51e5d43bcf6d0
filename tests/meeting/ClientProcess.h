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

    // How long a wait gives the client by default. A wait ends as soon as
    // the line comes or the client ends, so only a wait that fails takes this
    // long; it is long enough for a client built with the sanitizers on a
    // machine that other work keeps busy.
    static constexpr int kPatienceMs = 120000;

    // Waits for a line of the client's report.
    bool waitFor(const QString& line, int timeoutMs = kPatienceMs)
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
    // that settles a moment after the event that changed it. It asks less
    // often as the wait goes on, so a client that a busy machine slows down
    // gets no pile of questions.
    bool askUntil(const QString& command, const QString& answer)
    {
        QElapsedTimer clock;
        clock.start();
        for (int interval = 250; clock.elapsed() < kPatienceMs; interval = qMin(2 * interval, 2000)) {
            send((command + QLatin1Char('\n')).toUtf8().constData());
            if (waitFor(answer, interval))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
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
    QString waitForPrefix(const QString& prefix, int timeoutMs = kPatienceMs)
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
