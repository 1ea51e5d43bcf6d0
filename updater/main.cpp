#include "CrashHandler.h"
#include "UpdaterRun.h"
#include "platform/PosixProcessEnder.h"
#include "platform/PosixSpawner.h"
#include "platform/StderrMessageBox.h"

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string selfExecutable()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

} // namespace

int main(int argc, char* argv[])
{
    updater::StderrMessageBox box;
    updater::PosixProcessEnder processEnder;
    updater::PosixSpawner spawner;

    updater::UpdaterEnvironment environment;
    environment.box = &box;
    environment.processEnder = &processEnder;
    environment.spawner = &spawner;
    environment.selfExe = selfExecutable();
    environment.installCrashHandler = [](const updater::UpdaterLog& log) {
        updater::CrashHandler::install(&log);
    };

    updater::UpdaterRun run(environment);
    return run.run(std::vector<std::string>(argv, argv + argc));
}
