#pragma once

#include <string>

namespace updater {

// Bytes an unprivileged user may still write on the file system that holds
// folder; -1 when it cannot be told.
long long freeSpace(const std::string& folder);

} // namespace updater
