#include "PosixSpawner.h"

#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace updater {

int PosixSpawner::spawn(const std::string& path, const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // A new session keeps the started program alive and independent when
    // the terminal or the process group of the updater goes away.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc;
}

} // namespace updater
