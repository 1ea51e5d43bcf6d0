#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

const char kLockName[] = "Talvo_Meeting";

int g_lockFd = -1;
std::string g_lockPathOverride;

std::string lockPath()
{
    if (!g_lockPathOverride.empty())
        return g_lockPathOverride;
    // The runtime folder is private to the user; /tmp is shared, so the
    // fallback carries the uid to keep users from blocking each other.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/" + kLockName + ".lock";
    return "/tmp/" + std::string(kLockName) + "-" + std::to_string(getuid()) + ".lock";
}

} // namespace

void setSingleInstanceLockPath(const char* path)
{
    g_lockPathOverride = path ? path : "";
}

bool acquireSingleInstance()
{
    if (g_lockFd >= 0)
        return true;
    const int fd = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    g_lockFd = fd;
    return true;
}

void releaseSingleInstance()
{
    if (g_lockFd < 0)
        return;
    ::flock(g_lockFd, LOCK_UN);
    ::close(g_lockFd);
    g_lockFd = -1;
}
