#pragma once

#include "ProcessEnder.h"

#include <sys/types.h>

namespace updater {

// Finds the process by its real executable file (/proc/<pid>/exe) and owner,
// never by name alone, so a same-named program elsewhere or of another user
// is left alone. Asks it to end (SIGTERM) and forces it (SIGKILL) when it is
// still there after the grace time.
class PosixProcessEnder : public ProcessEnder
{
public:
    explicit PosixProcessEnder(int graceMs = 2000);
    void endProcess(const std::string& executablePath) override;

    // The first process of this user running that file, or -1.
    static pid_t findProcess(const std::string& executablePath);

private:
    bool waitGone(pid_t pid, const std::string& executablePath) const;

    int m_graceMs;
};

} // namespace updater
