/*
 * Creates the POSIX message box, process ender and spawner, wires them into an environment and
 * hands the whole command line to a single UpdaterRun.
 */
#include "CrashHandler.h"
#include "UpdaterRun.h"
#include "platform/PosixProcessEnder.h"
#include "platform/PosixSpawner.h"
#include "platform/SelfExecutable.h"
#include "platform/StderrMessageBox.h"

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    updater::StderrMessageBox box;
    updater::PosixProcessEnder processEnder;
    updater::PosixSpawner spawner;

    updater::UpdaterEnvironment environment;
    // The environment stores bare pointers, so these three locals have to outlive the run; being
    // declared before it in main() ensures that.
    environment.box = &box;
    environment.processEnder = &processEnder;
    environment.spawner = &spawner;
    environment.selfExe = updater::selfExecutablePath();
    // The log belongs beside the program, wherever it was started from.
    environment.logBaseDir = updater::selfExecutableFolder();
    environment.installCrashHandler = [](const updater::UpdaterLog& log) {
        updater::CrashHandler::install(&log);
    };

    updater::UpdaterRun run(environment);
    // argv[0] is passed along because run() derives the program folder from it.
    return run.run(std::vector<std::string>(argv, argv + argc));
}
