/*
 * Keeps one log file open by descriptor and writes every entry straight to it, with no buffer of
 * its own. create() has to succeed before write() does anything: while the descriptor is -1,
 * entries are dropped silently. Callers of write() get no result; a failed write or flush is
 * reported through the message box instead.
 */
#include "UpdaterLog.h"

#include "ErrorBox.h"
#include "TextUtil.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace updater {

namespace {

// write() may take fewer bytes than asked, so the loop goes on from the offset reached; a call
// interrupted by a signal is repeated from the same offset.
bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

UpdaterLog::UpdaterLog(MessageBox& box)
    : m_box(box)
{
}

UpdaterLog::~UpdaterLog()
{
    close();
}

std::string UpdaterLog::fileName(const std::tm& t)
{
    // tm counts years from 1900 and months from 0: tm_year 100 with tm_mon 0 starts the name with
    // 200001.
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d_%02d%02d%02d_upd.txt",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

bool UpdaterLog::create(const std::string& baseDir, const std::tm& startTime)
{
    close();
    std::string folder = baseDir;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    folder += "Logs";
    // An existing Logs folder is fine. EEXIST also covers a plain file of that name; the open
    // below then fails and shows the box.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    const std::string path = folder + "/" + fileName(startTime);
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        showErrorBox(m_box, "Failed to create log file", errno);
        return false;
    }
    m_path = path;
    return true;
}

void UpdaterLog::write(const std::string& entry)
{
    if (m_fd < 0)
        return;
    if (!writeAll(m_fd, utf8ToUtf16Le(entry + "\r\n"))) {
        showErrorBox(m_box, "Failed to write log entry '" + entry + "'", errno);
        return;
    }
    if (fdatasync(m_fd) != 0)
        showErrorBox(m_box, "Failed to flush log on entry '" + entry + "'", errno);
}

void UpdaterLog::close()
{
    // The test and the reset to -1 make a second close harmless, as when the destructor follows an
    // explicit close().
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace updater
