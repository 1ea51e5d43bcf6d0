/*
 * Runs openbox as a child process, asking it to end on destruction and killing it if it has not
 * ended within five seconds.
 */
#include "OpenboxProcess.h"

#include <QStandardPaths>
#include <QTest>

#include "XServerQueries.h"

OpenboxProcess::~OpenboxProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

bool OpenboxProcess::start()
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty())
        return false;
    m_process.setProgram(openbox);
    m_process.setArguments({QStringLiteral("--sm-disable")});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    // A started process does not manage windows yet, so up to 20 seconds more go to polling the X
    // server.
    return m_process.waitForStarted() && QTest::qWaitFor(XServerQueries::windowManagerRunning, 20000);
}
