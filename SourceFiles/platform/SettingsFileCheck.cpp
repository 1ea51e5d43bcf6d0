/*
 * Names what stands at a path and creates empty private files. Both questions go through check:
 * the rewrite test looks at a link itself, the read test at its target.
 */
#include "SettingsFileCheck.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty stands for a regular file. The link case can arise only from lstat, as stat follows links.
QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

// stat or lstat of path: empty when nothing is there or it is regular.
QString check(const QString& path, bool followLink)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    const int result = followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    if (result == 0)
        return kindOf(st.st_mode);
    if (errno == ENOENT) {
        // A link that leads nowhere is something there all the same.
        if (followLink && ::lstat(name.constData(), &st) == 0)
            return QStringLiteral("a link that leads nowhere");
        return QString();
    }
    // Other errors, such as a folder that may not be searched, count as a reason and not as
    // absence.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString whyNotRewritable(const QString& path)
{
    return check(path, false);
}

QString whyNotReadable(const QString& path)
{
    return check(path, true);
}

bool createPrivateFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the existence test and the creation one step, so nothing can slip in between.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
