#include "SelfExecutable.h"

#include <climits>
#include <unistd.h>

namespace updater {

std::string selfExecutablePath()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

} // namespace updater
