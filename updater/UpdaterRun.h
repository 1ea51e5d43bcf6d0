#pragma once

#include "UpdateCopier.h"

#include <functional>
#include <string>
#include <vector>

namespace updater {

class MessageBox;
class ProcessEnder;
class Spawner;
class UpdaterLog;
struct LaunchPlan;

// What the run touches outside its own logic; the program passes the real
// system, tests a temporary program folder and recording stand-ins.
struct UpdaterEnvironment
{
    MessageBox* box = nullptr;
    ProcessEnder* processEnder = nullptr;
    Spawner* spawner = nullptr;
    std::string selfExe;       // the real executable (/proc/self/exe)
    std::string logBaseDir;    // "Logs/" goes here (the program's folder); empty: the current folder
    CopySettings copySettings;
    std::function<void(const UpdaterLog&)> installCrashHandler;
};

// One complete run: end the program, copy the update, relaunch. The exit
// code is always 0: the launcher that started us is gone and nobody reads it.
class UpdaterRun
{
public:
    static const char* const kExeName;

    explicit UpdaterRun(UpdaterEnvironment environment);
    int run(const std::vector<std::string>& argv);

    // argv[0] without the updater's file name, ending in "/"; empty when the
    // name is missing or too short.
    static std::string exeDirOf(const std::string& exePath);

private:
    void relaunch(UpdaterLog& log, const std::string& exeDir, const LaunchPlan& plan);

    UpdaterEnvironment m_env;
};

} // namespace updater
