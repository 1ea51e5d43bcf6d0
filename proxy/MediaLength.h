#pragma once

#include <QString>

// The playing time of a local media file, read by Debian's ffprobe (run by
// absolute path with an argument list, never through a shell).
class MediaLength
{
public:
    // Milliseconds; 0 when the path is no readable file or ffprobe cannot
    // tell its length.
    static qint64 ofFile(const QString& path);
};
