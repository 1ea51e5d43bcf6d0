/*
 * Copies a file through two descriptors. Both ends are opened without following links and checked
 * on the open descriptor, then data, permission bits and times are transferred in that order. The
 * first failure decides the returned error number.
 */
#include "FileCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace updater {

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { if (m_fd >= 0) ::close(m_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Gives up ownership, so that copy() can check close() itself without the destructor closing
    // the number again.
    int release() { const int fd = m_fd; m_fd = -1; return fd; }

private:
    int m_fd;
};

int copyData(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        ssize_t done = 0;
        // write() may take less than asked: if 40000 of 65536 bytes go out, the next call starts
        // at offset 40000 with 25536 left.
        while (done < got) {
            const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return errno;
            done += put;
        }
    }
}

} // namespace

int FileCopy::copy(const std::string& source, const std::string& target)
{
    Descriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        return errno;
    struct stat st;
    if (fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    const mode_t mode = st.st_mode & 0777;
    // O_NONBLOCK: a pipe put in the target's place must not hang the copy.
    Descriptor out(::open(target.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
    if (out.get() < 0)
        return errno;
    struct stat outSt;
    if (fstat(out.get(), &outSt) != 0)
        return errno;
    if (!S_ISREG(outSt.st_mode))
        return EINVAL;
    int rc = copyData(in.get(), out.get());
    // The mode passed to open() is narrowed by the umask and ignored for an existing target.
    if (rc == 0 && fchmod(out.get(), mode) != 0)
        rc = errno;
    // Set after the last write, which would renew the modification time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (rc == 0 && futimens(out.get(), times) != 0)
        rc = errno;
    // Some write errors surface only at close().
    if (::close(out.release()) != 0 && rc == 0)
        rc = errno;
    return rc;
}

} // namespace updater
