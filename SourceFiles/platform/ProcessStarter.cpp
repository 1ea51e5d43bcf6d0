/*
 * Launches detached programs through a replaceable starter object.
 */
#include "ProcessStarter.h"

#include <QFileInfo>
#include <QProcess>

namespace {
ProcessStarter g_defaultStarter;
ProcessStarter* g_starter = &g_defaultStarter;
}

bool ProcessStarter::start(const QString& program, const QStringList& arguments,
                           const QString& workingDirectory)
{
    // A bare name would be looked up in PATH, so it is refused.
    if (!QFileInfo(program).isAbsolute())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

ProcessStarter* ProcessStarter::instance()
{
    return g_starter;
}

void ProcessStarter::setInstance(ProcessStarter* starter)
{
    // The pointer is not owned: a replacement must outlive its use here.
    g_starter = starter ? starter : &g_defaultStarter;
}
