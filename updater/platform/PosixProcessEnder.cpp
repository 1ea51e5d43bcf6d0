/*
 * Ends one process, found by scanning /proc for an executable link equal to the resolved target
 * path. findProcess() picks the pid, endProcess() sends SIGTERM, and waitGone() polls until the
 * process has gone or the grace time is used up; only in the second case does SIGKILL follow. No
 * step reports failure to the caller: an unresolvable path, no match or a refused SIGTERM simply
 * ends the attempt.
 */
#include "PosixProcessEnder.h"

#include <cctype>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace updater {

namespace {

const int kPollMs = 20;

bool isNumber(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name) {
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    }
    return true;
}

std::string realPath(const std::string& path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

std::string processExe(pid_t pid)
{
    char buf[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink() adds no terminator, so the string is built from the returned length.
    const ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

bool ownedByUs(pid_t pid)
{
    struct stat st;
    const std::string dir = "/proc/" + std::to_string(pid);
    return stat(dir.c_str(), &st) == 0 && st.st_uid == getuid();
}

// A zombie has ended already; only its parent has not collected it yet.
bool isZombie(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No readable stat entry is treated like a zombie: there is nothing left to end.
    if (!std::getline(stat, line))
        return true;
    // The program name sits in parentheses and may itself contain ")" or spaces, so the last ")"
    // is the reliable mark. In "12 (a) b) S 1" the state "S" stands two characters after it.
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

void sleepMs(int ms)
{
    // Whole seconds and the rest are split because tv_nsec must stay below one second: 1500 ms
    // becomes 1 s and 500000000 ns.
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

} // namespace

PosixProcessEnder::PosixProcessEnder(int graceMs)
    : m_graceMs(graceMs)
{
}

pid_t PosixProcessEnder::findProcess(const std::string& executablePath)
{
    const std::string wanted = realPath(executablePath);
    // This has to stop here: processExe() also returns an empty string for a link it cannot read,
    // and the two would compare equal.
    if (wanted.empty())
        return -1;
    DIR* proc = opendir("/proc");
    if (!proc)
        return -1;
    pid_t found = -1;
    const pid_t self = getpid();
    while (struct dirent* entry = readdir(proc)) {
        if (!isNumber(entry->d_name))
            continue;
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid == self || !ownedByUs(pid) || processExe(pid) != wanted || isZombie(pid))
            continue;
        found = pid;
        break;
    }
    closedir(proc);
    return found;
}

void PosixProcessEnder::endProcess(const std::string& executablePath)
{
    const pid_t pid = findProcess(executablePath);
    // kill() gives 0 and negative numbers a wider meaning: -1 would signal every process this user
    // may signal.
    if (pid <= 0)
        return;
    if (kill(pid, SIGTERM) != 0)
        return;
    if (!waitGone(pid, executablePath))
        kill(pid, SIGKILL);
}

bool PosixProcessEnder::waitGone(pid_t pid, const std::string& executablePath) const
{
    const std::string wanted = realPath(executablePath);
    // A grace time of 2000 ms allows 100 polls of 20 ms. With 0 the loop is skipped and SIGKILL
    // follows at once.
    for (int waited = 0; waited < m_graceMs; waited += kPollMs) {
        // The number may already belong to a new process: then ours is gone.
        if (kill(pid, 0) != 0 || isZombie(pid) || processExe(pid) != wanted)
            return true;
        sleepMs(kPollMs);
    }
    return false;
}

} // namespace updater
