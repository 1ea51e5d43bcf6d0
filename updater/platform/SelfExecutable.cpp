/*
 * Reads the /proc/self/exe link, so the answer depends neither on argv[0] nor on the current
 * folder.
 */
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

std::string selfExecutableFolder()
{
    const std::string path = selfExecutablePath();
    const size_t slash = path.rfind('/');
    // The slash is kept so that names can be appended directly: "/opt/app/Updater" gives
    // "/opt/app/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace updater
