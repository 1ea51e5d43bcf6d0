#pragma once

#include <string>

namespace updater {

// Absolute path of the running executable; empty when it cannot be read.
std::string selfExecutablePath();

} // namespace updater
