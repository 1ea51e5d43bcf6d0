#pragma once

#include <functional>
#include <string>
#include <vector>

namespace updater {

class MessageBox;
class UpdaterLog;

struct CopySettings
{
    int triesPerRound = 30;   // before the user is asked
    int pauseMs = 100;        // between two tries
    // Bytes free beside a target folder, -1 when unknown; the file system's
    // own answer when empty.
    std::function<long long(const std::string& folder)> freeSpace;
};

struct UpdateLayout
{
    std::string exeDir;         // program folder, ending in "/"
    std::string selfExe;        // the running updater, never overwritten
    std::string updateFolder;   // relative to exeDir, e.g. "updates/ready"
    std::string updatesFolder;  // its parent, removed when empty
};

// Copies the unpacked update over the program folder: folders breadth-first,
// each file retried while it is busy, the update folder deleted afterwards
// whatever the outcome, so a broken update is not tried again.
//
// Only regular files are copied, and only onto targets that stay inside the
// program folder; links, devices and escaping paths are logged and skipped.
// A file that would not fit on the target's file system stops the copy with
// the error box before it is touched; the files copied before it stay.
class UpdateCopier
{
public:
    UpdateCopier(UpdaterLog& log, MessageBox& box, UpdateLayout layout,
                 CopySettings settings = CopySettings());

    bool copyUpdateTree();
    void clearUpdateFolder();

private:
    enum class ScanResult { Done, NoUpdate, Failed };

    ScanResult scan();
    ScanResult scanFolder(const std::string& dir, std::vector<std::string>& queue);
    bool acceptFile(const std::string& source, const std::string& target);
    bool createFolders();
    bool copyFiles();
    bool copyWithRetries(const std::string& source, const std::string& target);
    bool roomFor(const std::string& source, const std::string& target);
    bool stopForSpace(const std::string& target, const std::string& detail);
    bool fail();
    bool insideProgramFolder(const std::string& path) const;
    std::string relativeToRoot(const std::string& path) const;

    UpdaterLog& m_log;
    MessageBox& m_box;
    UpdateLayout m_layout;
    CopySettings m_settings;
    std::string m_root;
    std::string m_programFolder;   // resolved, for the containment test
    std::string m_realSelf;
    std::vector<std::string> m_sources;
    std::vector<std::string> m_targets;
    std::vector<std::string> m_targetFolders;
};

} // namespace updater
