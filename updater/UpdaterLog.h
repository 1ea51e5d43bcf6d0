#pragma once

#include <ctime>
#include <string>

namespace updater {

class MessageBox;

// The updater's step log: one UTF-16LE line per entry, ending in CR LF, no
// byte order mark, flushed after every entry so that it survives a crash.
class UpdaterLog
{
public:
    explicit UpdaterLog(MessageBox& box);
    ~UpdaterLog();
    UpdaterLog(const UpdaterLog&) = delete;
    UpdaterLog& operator=(const UpdaterLog&) = delete;

    // Creates "Logs/YYYYMMDD_hhmmss_upd.txt" under baseDir (empty: the
    // current folder), replacing a file of that name.
    bool create(const std::string& baseDir, const std::tm& startTime);
    void write(const std::string& entry);
    void close();

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    const std::string& path() const { return m_path; }

    static std::string fileName(const std::tm& startTime);

private:
    MessageBox& m_box;
    int m_fd = -1;
    std::string m_path;
};

} // namespace updater
