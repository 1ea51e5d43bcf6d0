#include "AppendOnlyFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int refuse(int fd, QString* why, const QString& text)
{
    if (fd >= 0)
        ::close(fd);
    if (why)
        *why = text;
    return -1;
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISLNK(mode))
        return QStringLiteral("a link that leads nowhere");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

} // namespace

int openAppendOnlyRegularFile(const QString& path, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so a pipe without a reader fails at once instead of
    // waiting for one; a regular file ignores the flag.
    int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENXIO || errno == EISDIR)) {
        struct stat st;
        if (::lstat(name.constData(), &st) == 0)
            return refuse(-1, why, kindOf(st.st_mode));
        // Nothing there, not even a link: create it in that very place.
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (fd < 0)
        return refuse(-1, why, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return refuse(fd, why, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return refuse(fd, why, kindOf(st.st_mode));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}
