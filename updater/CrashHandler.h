#pragma once

#include <csignal>
#include <ctime>
#include <string>

namespace updater {

class UpdaterLog;

// Writes a crash report of the updater into "<folder>tdumps/" when a fatal
// signal arrives, then lets the crash take its normal course (the handler
// that was installed before, or the system's default).
class CrashHandler
{
public:
    static const char* const kProgramName;
    static const char* const kVersion;

    // Reports go beside the running executable when it is the updater, else
    // into the per-user data folder's "Talvo Desktop/".
    static void install(const UpdaterLog* log);
    // Folders end in "/"; an empty one is not used.
    static void install(const UpdaterLog* log, const std::string& programFolder,
                        const std::string& fallbackFolder);

    // "<folder>tdumps/Updater-0.1.0-YYYYMMDD-hhmmss-<pid>-<tid>.dmp"
    static std::string dumpFilePath(const std::string& folder, const std::tm& when,
                                    long pid, long tid);
    // Creates "<folder>tdumps/" and a new report file in it; -1 when either
    // fails. Safe to call from the signal handler.
    static int createDumpFile(const char* folder);

private:
    static void onSignal(int signal, siginfo_t* info, void* context);
};

} // namespace updater
