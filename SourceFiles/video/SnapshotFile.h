#pragma once

#include <QString>

// The file one snapshot is written to: a new, unique file in the temporary
// folder that the engine fills, then moved to where the user wants it. What
// is not moved is removed when the object goes.
class SnapshotFile
{
public:
    SnapshotFile();
    ~SnapshotFile();
    SnapshotFile(const SnapshotFile&) = delete;
    SnapshotFile& operator=(const SnapshotFile&) = delete;

    // Empty when no file could be made.
    QString path() const { return m_path; }
    // Moves the picture to target, replacing a file there (the user has
    // agreed to that), by renaming or else by copying; false when the
    // picture could not be put there, and it then stays in the temporary
    // folder until the object goes.
    bool saveAs(const QString& target);

private:
    QString m_path;
};
