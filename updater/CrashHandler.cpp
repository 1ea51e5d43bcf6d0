/*
 * Turns a fatal signal into a text report with the signal's details and a backtrace. install()
 * does the preparation in normal context: it keeps the log pointer and both folders in static
 * storage, warms up what the handler will call and registers onSignal() on a stack of its own.
 * When a signal arrives, onSignal() closes the log, tries the program folder and then the fallback
 * folder, writes the report and restores the earlier action.
 */
#include "CrashHandler.h"

#include "TextUtil.h"
#include "UpdaterLog.h"
#include "platform/SelfExecutable.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace updater {

const char* const CrashHandler::kProgramName = "Updater";
const char* const CrashHandler::kVersion = "0.1.0";

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Everything the handler needs is prepared at install time: a crashing
// process must not allocate.
const UpdaterLog* g_log = nullptr;
char g_programFolder[PATH_MAX];
char g_fallbackFolder[PATH_MAX];
// Indexed by signal number, so onSignal() can put back exactly the action that install() replaced
// for that signal.
struct sigaction g_previous[NSIG];
// A stack overflow leaves no room on the normal stack, so the handler needs this one to run at
// all.
char g_altStack[64 * 1024];

// A folder that does not fit with its terminating zero becomes an empty string, which onSignal()
// skips, so a cut-off path is never used.
void copyFolder(char* to, const std::string& folder)
{
    if (folder.size() >= PATH_MAX) {
        to[0] = '\0';
        return;
    }
    std::memcpy(to, folder.c_str(), folder.size() + 1);
}

// "/opt/app/Updater" gives "/opt/app/", slash included. A path that does not end in the program
// name gives an empty string, which leaves only the fallback folder.
std::string runningProgramFolder()
{
    const std::string path = selfExecutablePath();
    const std::string name = CrashHandler::kProgramName;
    return endsWithNoCase(path, name) ? path.substr(0, path.size() - name.size()) : std::string();
}

// The per-user application data folder of this platform.
std::string userDataFolder()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/Talvo Desktop/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/Talvo Desktop/";
    return std::string();
}

void writeText(int fd, const char* text)
{
    // write() may be called from a signal handler, unlike the stdio streams; if it fails, the
    // report is merely incomplete.
    const ssize_t ignored = write(fd, text, std::strlen(text));
    (void)ignored;
}

void writeReport(int fd, int signal, const siginfo_t* info)
{
    char line[256];
    std::snprintf(line, sizeof line, "%s %s crashed\nsignal: %d (%s)\ncode: %d\naddress: %p\n\n",
                  CrashHandler::kProgramName, CrashHandler::kVersion, signal,
                  sigabbrev_np(signal) ? sigabbrev_np(signal) : "?",
                  info ? info->si_code : 0, info ? info->si_addr : nullptr);
    writeText(fd, line);
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes straight to the descriptor, whereas backtrace_symbols() would return an array from
    // malloc().
    backtrace_symbols_fd(frames, count, fd);
}

} // namespace

std::string CrashHandler::dumpFilePath(const std::string& folder, const std::tm& t, long pid, long tid)
{
    char name[PATH_MAX];
    // tm_year counts from 1900 and tm_mon from 0: a tm_year of 100 prints as 2000, a tm_mon of 0
    // as 01.
    std::snprintf(name, sizeof name, "%stdumps/%s-%s-%04d%02d%02d-%02d%02d%02d-%ld-%ld.dmp",
                  folder.c_str(), kProgramName, kVersion, t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, pid, tid);
    return name;
}

// Builds the same name as dumpFilePath(), but in stack buffers, because a std::string could
// allocate. Keep the two formats in step. A path too long for its buffer gives -1 rather than a
// file with a shortened name.
int CrashHandler::createDumpFile(const char* folder)
{
    char dir[PATH_MAX];
    if (std::snprintf(dir, sizeof dir, "%stdumps", folder) >= static_cast<int>(sizeof dir))
        return -1;
    if (mkdir(dir, 0755) != 0 && errno != EEXIST)
        return -1;
    const time_t now = time(nullptr);
    std::tm t;
    localtime_r(&now, &t);
    char path[PATH_MAX];
    const int n = std::snprintf(path, sizeof path, "%s/%s-%s-%04d%02d%02d-%02d%02d%02d-%ld-%ld.dmp",
                                dir, kProgramName, kVersion, t.tm_year + 1900, t.tm_mon + 1,
                                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                                static_cast<long>(getpid()), static_cast<long>(gettid()));
    if (n >= static_cast<int>(sizeof path))
        return -1;
    return open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void CrashHandler::install(const UpdaterLog* log)
{
    install(log, runningProgramFolder(), userDataFolder());
}

void CrashHandler::install(const UpdaterLog* log, const std::string& programFolder,
                           const std::string& fallbackFolder)
{
    g_log = log;
    copyFolder(g_programFolder, programFolder);
    copyFolder(g_fallbackFolder, fallbackFolder);
    // The first backtrace() loads its unwinder; do it now, not while crashing.
    void* frame[1];
    backtrace(frame, 1);
    // Loads the time zone data now, for localtime_r() in the handler.
    tzset();

    stack_t stack = {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = &CrashHandler::onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, &g_previous[signal]);
}

void CrashHandler::onSignal(int signal, siginfo_t* info, void*)
{
    // Its entries are flushed already; closing it keeps the file whole.
    if (g_log && g_log->descriptor() >= 0)
        close(g_log->descriptor());
    int fd = g_programFolder[0] ? createDumpFile(g_programFolder) : -1;
    if (fd < 0 && g_fallbackFolder[0])
        fd = createDumpFile(g_fallbackFolder);
    if (fd >= 0) {
        writeReport(fd, signal, info);
        close(fd);
    }
    // Hand the signal on: it is delivered again, to the previous handler or
    // the default action, as soon as this handler returns.
    sigaction(signal, &g_previous[signal], nullptr);
    // The signal is blocked while its own handler runs, so this one stays pending until the
    // return.
    raise(signal);
}

} // namespace updater
