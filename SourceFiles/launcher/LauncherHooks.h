#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// What the launcher asks of the rest of the program. Every hook left empty
// falls back to the default described beside it; tests set their own.
struct LauncherHooks
{
    // Opens the meeting window once no update is to be installed.
    // Default: Application::showMeeting.
    std::function<void()> showMeeting;
    // Asks whether the user really wants to leave the update; true to close.
    // Default: the program's message box, 300 x 180, white title.
    std::function<bool(const QString& text, const QString& sure, const QString& cancel)> confirmClose;
    // Runs the proxy settings dialog modally; true when the user confirmed
    // and the new settings are applied. Default: the proxy settings dialog.
    std::function<bool()> runProxySettings;
    // Starts the updater program by absolute path with one argument.
    // Default: a detached process, no shell.
    std::function<bool(const QString& program, const QString& argument)> startUpdater;
    // Ends the process at once. Default: _exit.
    std::function<void(int code)> exitProcess;
    // Bytes free to the user on the file system that holds folder. Called
    // from the update worker's thread, so it is set before the launcher
    // exists. Default: QStorageInfo.
    std::function<qint64(const QString& folder)> freeSpace;
};

// The process-wide hooks; set in the GUI thread.
LauncherHooks& launcherHooks();
