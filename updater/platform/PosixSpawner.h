#pragma once

#include "Spawner.h"

namespace updater {

// posix_spawn without a PATH search: a relative path is taken from the
// current folder, as the relaunch after a bad executable name expects.
class PosixSpawner : public Spawner
{
public:
    int spawn(const std::string& path, const std::vector<std::string>& argv) override;
};

} // namespace updater
