#pragma once

#include <QString>

// Opens path for appending only when it is a regular file (a link to one
// counts) or does not exist yet, in which case it is created right there.
// A pipe, a folder, a device or a link that leads nowhere is never opened
// for writing, so nothing can block or write through it. Returns the file
// descriptor, or -1 with the reason in why.
int openAppendOnlyRegularFile(const QString& path, QString* why);
