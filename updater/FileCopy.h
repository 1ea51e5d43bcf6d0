#pragma once

#include <string>

namespace updater {

// Copies one regular file over another, keeping the source's permission
// bits and modification time. Neither end is followed through a link, so a
// copy can never write outside the folder its target path names.
class FileCopy
{
public:
    // 0 on success, else the error number (ETXTBSY while the target runs).
    static int copy(const std::string& source, const std::string& target);
};

} // namespace updater
