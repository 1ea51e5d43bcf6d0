#pragma once

#include <QProcess>
#include <QStringList>

// Runs the stand-in meeting server on a free loopback port for one test.
class ServerProcess
{
public:
    ~ServerProcess() { stop(); }

    // How long a wait gives the server by default: it ends as soon as what it
    // waits for comes or the server ends, so only a failing wait takes this
    // long, which is long enough for a server built with the sanitizers on a
    // busy machine.
    static constexpr int kPatienceMs = 120000;

    // Starts it with the given options (the port is chosen here); false with
    // the server's own words in error() when it does not come up.
    bool start(const QStringList& options);
    // SIGTERM and wait; returns the exit code (-1 when it had to be killed,
    // -2 when the server reported a sanitizer error).
    int stop();

    // Waits until the server's diagnostics (standard error) contain the text.
    bool waitForLog(const QString& text, int timeoutMs = kPatienceMs);

    // Everything the server wrote to standard error so far.
    QByteArray log();

    quint16 port() const { return m_port; }
    // The address from the server's ready line.
    QString host() const { return m_host; }
    QString error() const { return m_error; }
    QProcess& process() { return m_process; }

    static QString programPath();

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_host;
    QString m_error;
    QByteArray m_log; // standard error read so far
};
