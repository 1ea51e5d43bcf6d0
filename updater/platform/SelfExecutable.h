#pragma once

#include <string>

namespace updater {

// Absolute path of the running executable; empty when it cannot be read.
std::string selfExecutablePath();
// Its folder, ending in "/"; empty when the path cannot be read.
std::string selfExecutableFolder();

} // namespace updater
