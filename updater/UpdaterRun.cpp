/*
 * Drives one update pass in a fixed order: open the log, install the crash handler, plan the
 * launch from the arguments, end the plan's processes, copy, relaunch. The processes are ended
 * before the copy so that they no longer hold the files being replaced. A missing argument, an
 * unusable argv[0] or a failed copy still leads to relaunch(), which closes the log and therefore
 * has to come last.
 */
#include "UpdaterRun.h"

#include "LaunchPlan.h"
#include "TextUtil.h"
#include "UpdaterLog.h"
#include "platform/ProcessEnder.h"
#include "platform/Spawner.h"

#include <ctime>

namespace updater {

const char* const UpdaterRun::kExeName = "Updater";

namespace {

std::tm localNow()
{
    const time_t now = time(nullptr);
    std::tm t;
    localtime_r(&now, &t);
    return t;
}

} // namespace

UpdaterRun::UpdaterRun(UpdaterEnvironment environment)
    : m_env(std::move(environment))
{
}

std::string UpdaterRun::exeDirOf(const std::string& exePath)
{
    const std::string name = kExeName;
    // "/opt/app/Updater" has 16 characters and the name 7, so the first 9, "/opt/app/", are
    // returned. A bare "Updater" is shorter than the required 8 and gives an empty string.
    if (exePath.size() < name.size() + 1 || !endsWithNoCase(exePath, name))
        return std::string();
    return exePath.substr(0, exePath.size() - name.size());
}

int UpdaterRun::run(const std::vector<std::string>& argv)
{
    UpdaterLog log(*m_env.box);
    const std::tm startTime = localNow();
    // The result is not checked: without a log file the run goes on and its entries are dropped.
    log.create(m_env.logBaseDir, startTime);
    if (m_env.installCrashHandler)
        m_env.installCrashHandler(log);
    log.write("Updaters started..");

    if (argv.size() < 2) {
        log.write("Error: No command line arguments!");
        // With no arguments there is no folder to work from either, so the planned program is
        // looked up relative to the current folder.
        relaunch(log, std::string(), planLaunch({}));
        return 0;
    }

    const std::string exePath = argv[0];
    const std::string exeDir = exeDirOf(exePath);
    const LaunchPlan plan = planLaunch(std::vector<std::string>(argv.begin() + 1, argv.end()));
    // A debug plan gets a second try at opening the log, under the same file name because
    // startTime is reused.
    if (plan.debug && !log.isOpen())
        log.create(m_env.logBaseDir, startTime);
    // The programs to end are the ones in the folder we update and relaunch
    // from: the current folder when the name test below fails.
    for (const char* name : plan.info->processesToEnd)
        m_env.processEnder->endProcess(exeDir + name);

    log.write("Exe name is: " + exePath);
    // exeDirOf() returns an empty string for both a short and a wrong name; the length is tested
    // again only to log which it was.
    if (exePath.size() < std::string(kExeName).size() + 1) {
        log.write("Error: short exe name!");
    } else if (exeDir.empty()) {
        log.write("Error: bad exe name!");
    } else {
        log.write("Exe dir is: " + exeDir);
        log.write("Update to: " + exeDir);
        if (plan.copy) {
            UpdateCopier copier(log, *m_env.box,
                                {exeDir, m_env.selfExe, plan.updateFolder, plan.updatesFolder},
                                m_env.copySettings);
            // The result is ignored on purpose of the flow below: the program is started again
            // whether or not the copy succeeded.
            copier.copyUpdateTree();
        }
    }
    relaunch(log, exeDir, plan);
    return 0;
}

void UpdaterRun::relaunch(UpdaterLog& log, const std::string& exeDir, const LaunchPlan& plan)
{
    const std::string path = exeDir + plan.info->program;
    // By convention argv[0] is the program's own path, so the plan's parameters start at index 1.
    std::vector<std::string> arguments{path};
    arguments.insert(arguments.end(), plan.parameters.begin(), plan.parameters.end());
    const std::string program = plan.info->programText;
    if (m_env.spawner->spawn(path, arguments) != 0)
        log.write("Executed " + program + " failed..");
    log.write("Executed " + program + ", closing log and quiting..");
    log.close();
}

} // namespace updater
