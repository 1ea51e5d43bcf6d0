/*
 * Installs a prepared update tree over the program folder and then deletes the tree.
 * copyUpdateTree() scans everything first, collecting target folders and pairs of source and
 * target files, and only then creates folders and copies, so a failed scan ends before any target
 * is touched. Targets are resolved through links and must lie inside the program folder. A failure
 * in any of these stages also clears the update folder.
 */
#include "UpdateCopier.h"

#include "ErrorBox.h"
#include "FileCopy.h"
#include "TextUtil.h"
#include "UpdaterLog.h"
#include "platform/FreeSpace.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace updater {

namespace {

// weakly_canonical() resolves the part of the path that exists and normalises the rest, so a
// target not yet created can be checked too. An error gives an empty string, which
// insideProgramFolder() counts as outside.
std::string resolved(const std::string& path)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::path(path), ec);
    return ec ? std::string() : p.string();
}

void sleepMs(int ms)
{
    // The nanosecond field must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

struct Entry
{
    std::string name;
    mode_t mode;
};

} // namespace

// m_root is built from m_layout, so m_layout must be declared before it in the class. exeDir is
// joined to folder names without a separator and therefore has to end in "/".
UpdateCopier::UpdateCopier(UpdaterLog& log, MessageBox& box, UpdateLayout layout,
                           CopySettings settings)
    : m_log(log)
    , m_box(box)
    , m_layout(std::move(layout))
    , m_settings(settings)
    , m_root(m_layout.exeDir + m_layout.updateFolder)
{
}

bool UpdateCopier::insideProgramFolder(const std::string& path) const
{
    // Empty before the folder has been resolved or when that failed; every path then counts as
    // outside.
    if (m_programFolder.empty())
        return false;
    const std::string real = resolved(path);
    if (real.empty())
        return false;
    // The closing slash keeps out neighbours with the same beginning: "/opt/app2/x" starts with
    // "/opt/app" but not with "/opt/app/".
    const std::string prefix = m_programFolder.back() == '/' ? m_programFolder : m_programFolder + "/";
    return real == m_programFolder || real.compare(0, prefix.size(), prefix) == 0;
}

// For paths below m_root only: with root "/app/updates/ready", "/app/updates/ready/lib/a" gives
// "lib/a". For the root itself substr() would throw, hence the length test in scan().
std::string UpdateCopier::relativeToRoot(const std::string& path) const
{
    return path.substr(m_root.size() + 1);
}

// Discards the update as well, so that the next run does not meet the same failed one again.
bool UpdateCopier::fail()
{
    clearUpdateFolder();
    return false;
}

bool UpdateCopier::copyUpdateTree()
{
    m_log.write("Update started..");
    m_programFolder = resolved(m_layout.exeDir);
    m_realSelf = resolved(m_layout.selfExe);
    // An empty value would never equal a target in acceptFile(), and the updater would not be
    // recognised there.
    if (m_realSelf.empty())
        m_realSelf = m_layout.selfExe;
    m_sources.clear();
    m_targets.clear();
    m_targetFolders.clear();

    switch (scan()) {
    // Having nothing to install counts as success, and nothing is cleared.
    case ScanResult::NoUpdate:
        return true;
    case ScanResult::Failed:
        return fail();
    case ScanResult::Done:
        break;
    }
    if (!createFolders() || !copyFiles())
        return false;
    m_log.write("Update succeed! Clearing folder..");
    clearUpdateFolder();
    return true;
}

UpdateCopier::ScanResult UpdateCopier::scan()
{
    if (!insideProgramFolder(m_root)) {
        // A root that does not exist simply means no update; any other root that does not resolve
        // into the program folder is refused.
        struct stat st;
        if (lstat(m_root.c_str(), &st) != 0 && errno == ENOENT)
            return ScanResult::NoUpdate;
        m_log.write("Error: update folder '" + m_root + "' is outside the program folder, refused");
        return ScanResult::Failed;
    }
    std::vector<std::string> queue{m_root};
    for (size_t next = 0; next < queue.size(); ++next) {
        // A copy, not a reference: scanFolder() appends to the queue, which may move its elements.
        // The loop uses an index for the same reason.
        const std::string dir = queue[next];
        if (dir.size() > m_root.size() + 1) {
            const std::string target = m_layout.exeDir + relativeToRoot(dir) + "/";
            // Skipping a folder here drops everything beneath it too, because its children are
            // never queued.
            if (!insideProgramFolder(target)) {
                m_log.write("Refused dir '" + dir + "': its target '" + target
                            + "' is outside the program folder");
                continue;
            }
            // The queue is worked breadth first, so parents are listed before their children.
            // createFolders() depends on that, as mkdir() makes one level at a time.
            m_targetFolders.push_back(target);
            m_log.write("Parsing dir '" + target + "' in update tree..");
        }
        const ScanResult result = scanFolder(dir, queue);
        if (result != ScanResult::Done)
            return result;
    }
    return ScanResult::Done;
}

UpdateCopier::ScanResult UpdateCopier::scanFolder(const std::string& dir,
                                                  std::vector<std::string>& queue)
{
    // O_NOFOLLOW: a folder of the update that is a link is never entered.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // On success the listing owns the descriptor and closedir() closes it; on failure it is still
    // ours to close.
    DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!listing) {
        // Saved first, because close() may change errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (error == ENOENT)
            return ScanResult::NoUpdate;
        m_log.write("Error: failed to find update files :(");
        showErrorBox(m_box, "Failed to find update files", error);
        return ScanResult::Failed;
    }
    std::vector<Entry> entries;
    int error = 0;
    for (;;) {
        // readdir() returns null both at the end and on an error; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const struct dirent* entry = readdir(listing);
        if (!entry) {
            error = errno;
            break;
        }
        const std::string name = entry->d_name;
        struct stat st;
        // AT_SYMLINK_NOFOLLOW reports a link as a link, so the loop below can refuse it. An entry
        // that cannot be examined is left out.
        if (name == "." || name == ".." || fstatat(dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.push_back({name, st.st_mode});
    }
    closedir(listing);
    if (error != 0) {
        m_log.write("Error: failed to find next update file :(");
        showErrorBox(m_box, "Failed to find next update file", error);
        return ScanResult::Failed;
    }
    // Listings come in no particular order; sorting makes runs repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (const Entry& entry : entries) {
        const std::string path = dir + "/" + entry.name;
        if (S_ISDIR(entry.mode)) {
            queue.push_back(path);
            m_log.write("Added dir '" + path + "' in update tree..");
        } else if (S_ISLNK(entry.mode)) {
            m_log.write("Refused '" + path + "': symbolic link");
        } else if (!S_ISREG(entry.mode)) {
            m_log.write("Refused '" + path + "': not a regular file");
        } else if (!acceptFile(path, m_layout.exeDir + relativeToRoot(path))) {
            return ScanResult::Failed;
        }
    }
    return ScanResult::Done;
}

// False only for a packaged updater, which fails the whole update; other
// refusals skip the file.
bool UpdateCopier::acceptFile(const std::string& source, const std::string& target)
{
    const std::string realTarget = resolved(target);
    // Tested before the refusals below, so a packaged updater fails the update instead of being
    // skipped as one file.
    if (!realTarget.empty() && equalsNoCase(realTarget, m_realSelf)) {
        m_log.write("Error: bad update, has Updater.exe! '" + target + "' equal '" + m_realSelf + "'");
        return false;
    }
    struct stat st;
    // A target that does not exist yet passes, since lstat() fails for it.
    if (lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_log.write("Refused '" + source + "': its target '" + target + "' is not a regular file");
        return true;
    }
    if (!insideProgramFolder(target)) {
        m_log.write("Refused '" + source + "': its target '" + target
                    + "' is outside the program folder");
        return true;
    }
    // Equal indexes pair a source with its target, so both lists must grow together.
    m_sources.push_back(source);
    m_targets.push_back(target);
    m_log.write("Added file '" + source + "' to be copied to '" + target + "'");
    return true;
}

bool UpdateCopier::createFolders()
{
    for (const std::string& folder : m_targetFolders) {
        m_log.write("Forcing dir '" + folder + "'..");
        if (mkdir(folder.c_str(), 0755) == 0)
            continue;
        if (errno == EEXIST) {
            m_log.write("Already exists!");
            continue;
        }
        // Taken before logging, since later calls may change errno.
        const int error = errno;
        m_log.write("Error: failed to create dir '" + folder + "'..");
        showErrorBox(m_box, "Failed to create directory", error);
        return fail();
    }
    return true;
}

bool UpdateCopier::copyFiles()
{
    for (size_t i = 0; i < m_sources.size(); ++i) {
        m_log.write("Copying file '" + m_sources[i] + "' to '" + m_targets[i] + "'..");
        // A failure leaves the files copied so far in place; only the update folder is cleared.
        if (!roomFor(m_sources[i], m_targets[i]) || !copyWithRetries(m_sources[i], m_targets[i]))
            return fail();
    }
    return true;
}

// The target is truncated before it is written, so a file that cannot fit
// must be found before the copy starts: an old file of the same size frees
// its own room, anything more must be free already.
bool UpdateCopier::roomFor(const std::string& source, const std::string& target)
{
    struct stat in;
    if (stat(source.c_str(), &in) != 0)
        return true; // the copy itself reports what is wrong with the source
    struct stat out;
    const long long replaced = lstat(target.c_str(), &out) == 0 && S_ISREG(out.st_mode) ? out.st_size : 0;
    const long long needed = static_cast<long long>(in.st_size) - replaced;
    const std::string folder = fs::path(target).parent_path().string();
    const long long available = m_settings.freeSpace ? m_settings.freeSpace(folder) : freeSpace(folder);
    // A 10 MB source over a 7 MB file needs 3 MB more; over a 12 MB file the need is negative and
    // the copy goes ahead. A negative figure for the free space does not block it either.
    if (needed <= 0 || available < 0 || needed <= available)
        return true;
    return stopForSpace(target, std::to_string(needed) + " more bytes needed, " + std::to_string(available)
                                    + " free");
}

bool UpdateCopier::stopForSpace(const std::string& target, const std::string& detail)
{
    m_log.write("Error: not enough space for '" + target + "': " + detail);
    showErrorBox(m_box, "Not enough space to copy '" + target + "'", ENOSPC);
    return false;
}

// The ended program may hold its files for a moment; after a round of
// quiet tries the user decides whether to go on. A full file system is no
// such moment: it stops the copy at once.
bool UpdateCopier::copyWithRetries(const std::string& source, const std::string& target)
{
    for (;;) {
        // With 5 tries and a pause of 200 ms, a round waits four times, 800 ms in all, before the
        // user is asked. Retry starts a full new round.
        for (int attempt = 0; attempt < m_settings.triesPerRound; ++attempt) {
            if (attempt > 0)
                sleepMs(m_settings.pauseMs);
            const int error = FileCopy::copy(source, target);
            if (error == 0)
                return true;
            if (error == ENOSPC || error == EDQUOT)
                return stopForSpace(target, "the file system is full");
        }
        m_log.write("Error: failed to copy, asking to retry..");
        const BoxAnswer answer = m_box.askRetryCancel(
            kErrorBoxTitle, "Failed to update talvo :(\n" + target + " is not accessible.");
        if (answer != BoxAnswer::Retry)
            return false;
    }
}

// Runs after success and failure alike; problems are only logged and do not change the result of
// the update.
void UpdateCopier::clearUpdateFolder()
{
    const std::string folder = m_layout.exeDir + m_layout.updateFolder;
    m_log.write("Fully clearing path '" + folder + "'..");
    // Still empty if copyUpdateTree() has not resolved it; insideProgramFolder() would then refuse
    // every path.
    if (m_programFolder.empty())
        m_programFolder = resolved(m_layout.exeDir);
    // The folder itself may be a link (removed as a link, never followed);
    // only the place it sits in must lie inside the program folder.
    const std::string parent = fs::path(folder).parent_path().string();
    std::error_code ec;
    if (!insideProgramFolder(parent)) {
        m_log.write("Error: failed to clear path! :(");
    } else if (fs::remove_all(fs::path(folder), ec) == static_cast<std::uintmax_t>(-1) || ec) {
        m_log.write("Error: failed to clear path! :(");
    }
    const std::string updates = m_layout.exeDir + m_layout.updatesFolder;
    // rmdir() removes only an empty folder, so anything else stored beside the update stays, and a
    // failure is ignored.
    if (insideProgramFolder(fs::path(updates).parent_path().string()))
        rmdir(updates.c_str());
}

} // namespace updater
