#pragma once

#include "UnpackBudget.h"

// Unpacks a 7z update package below outputFolder. Returns 0 on success,
// otherwise:
//   1  the archive cannot be opened
//   11 an output file or folder cannot be created, written or closed
//   12 an entry is refused: an absolute name, a ".." segment, a link or a
//      special file, or a path that is too long
//   13 the package is over a limit: more entries or more declared bytes
//      than limits allow (checked before anything is written), or an entry
//      that writes more than it declared (checked while writing)
//   any other value: the archive reader's own failure code (damaged data)
// The first failure ends the unpacking; what was written so far stays.
// Both paths are in the local 8-bit encoding of file names.
int extract7zArchive(const char* archivePath, const char* outputFolder, const UnpackLimits& limits = UnpackLimits());
