/*
 * Reserves a uniquely named file whose path other code can write to, then renames or copies it to
 * the target. An empty m_path means there is no file to move or delete.
 */
#include "SnapshotFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

SnapshotFile::SnapshotFile()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/talvo-snapshot-XXXXXX.jpg"));
    // Otherwise the local QTemporaryFile would delete the file when the constructor ends.
    file.setAutoRemove(false);
    if (file.open())
        m_path = file.fileName();
}

SnapshotFile::~SnapshotFile()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

bool SnapshotFile::saveAs(const QString& target)
{
    if (m_path.isEmpty() || target.isEmpty() || !QFile::exists(m_path))
        return false;
    // Without this check the removal below would delete the picture itself.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(m_path).absoluteFilePath())
        return false;
    if (QFile::exists(target) && !QFile::remove(target))
        return false;
    if (QFile::rename(m_path, target)) {
        m_path.clear();
        return true;
    }
    // Across file systems a rename fails; the copy leaves the temporary file
    // to the destructor.
    return QFile::copy(m_path, target);
}
