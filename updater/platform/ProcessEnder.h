#pragma once

#include <string>

namespace updater {

// Ends the running program whose executable is exactly the given file.
class ProcessEnder
{
public:
    virtual ~ProcessEnder() = default;
    virtual void endProcess(const std::string& executablePath) = 0;
};

} // namespace updater
