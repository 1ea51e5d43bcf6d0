/*
 * Reports free space as a block count from statvfs() times the block unit.
 */
#include "FreeSpace.h"

#include <sys/statvfs.h>

namespace updater {

long long freeSpace(const std::string& folder)
{
    struct statvfs st;
    if (statvfs(folder.c_str(), &st) != 0)
        return -1;
    // f_bavail counts in units of f_frsize: 1000 of 4096 bytes give 4096000.
    return static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
}

} // namespace updater
