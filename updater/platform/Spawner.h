#pragma once

#include <string>
#include <vector>

namespace updater {

// Starts a program with an argument vector; nothing passes through a shell,
// so the arguments reach the program exactly as given.
class Spawner
{
public:
    virtual ~Spawner() = default;
    // argv[0] included. Returns 0 when started, else the error number.
    virtual int spawn(const std::string& path, const std::vector<std::string>& argv) = 0;
};

} // namespace updater
