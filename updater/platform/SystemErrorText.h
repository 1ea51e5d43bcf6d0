#pragma once

#include <string>

namespace updater {

// The system's own description of an error number, empty when the system
// has none for it (callers then show their own placeholder).
std::string systemErrorText(int code);

} // namespace updater
