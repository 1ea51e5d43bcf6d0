/*
 * Replaces the updater's message boxes, process starts and process ends with objects that record
 * each call, so a test can check afterwards what was asked of the system. The box and the spawner
 * also return what the test has set up beforehand. The file helpers build folders and read results
 * back, and the log helpers turn the UTF-16 log into lines that can be compared. Reading and
 * writing report no failure, so a file that could not be opened shows up in a later comparison.
 */
#pragma once

// Stand-ins for the system around the updater, and a temporary program
// folder to run it in.

#include "platform/MessageBox.h"
#include "platform/ProcessEnder.h"
#include "platform/Spawner.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace updatertest {

struct ShownBox
{
    std::string title;
    std::string text;
    // True for a retry question, false for a plain error box.
    bool question;
};

// Answers the retry question from a script; every box is recorded. An empty
// script cancels, so a test can never hang in a retry loop.
class ScriptedMessageBox : public updater::MessageBox
{
public:
    void showError(const std::string& title, const std::string& text) override
    {
        shown.push_back({title, text, false});
    }
    updater::BoxAnswer askRetryCancel(const std::string& title, const std::string& text) override
    {
        shown.push_back({title, text, true});
        if (beforeAnswer)
            beforeAnswer();
        if (answers.empty())
            return updater::BoxAnswer::Cancel;
        const updater::BoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<updater::BoxAnswer> answers;
    // Runs after the box is recorded and before the script is read, so it can change files or
    // processes, or even add the answer, while the updater waits.
    std::function<void()> beforeAnswer;
    std::vector<ShownBox> shown;
};

class RecordingSpawner : public updater::Spawner
{
public:
    int spawn(const std::string& path, const std::vector<std::string>& argv) override
    {
        calls.push_back({path, argv});
        return result;
    }

    struct Call
    {
        std::string path;
        std::vector<std::string> argv;
    };
    std::vector<Call> calls;
    // Returned by spawn() as it is; set it before the call to choose the outcome.
    int result = 0;
};

class RecordingProcessEnder : public updater::ProcessEnder
{
public:
    void endProcess(const std::string& executablePath) override
    {
        ended.push_back(executablePath);
    }
    std::vector<std::string> ended;
};

inline std::string str(const QString& s)
{
    return s.toStdString();
}

inline void writeFile(const QString& path, const QByteArray& content)
{
    // Opening a file for writing does not create its parent folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing file and an empty one both give an empty array; use an existence check where the
    // difference matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of the one log file under base + "Logs/".
inline QStringList readLogLines(const QString& base)
{
    const QDir logs(base + "/Logs");
    const QStringList files = logs.entryList(QDir::Files);
    // With no log or several, the result is one line such as "<0 log files>", which makes the
    // caller's comparison fail with a readable reason.
    if (files.size() != 1)
        return {QStringLiteral("<%1 log files>").arg(files.size())};
    const QByteArray bytes = readFile(logs.filePath(files.front()));
    // The length is given in 16-bit units, hence half the byte count.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                      bytes.size() / 2);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A log that ends with a line break leaves an empty last piece after the split, which is not a
    // line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

inline QStringList linesStartingWith(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

} // namespace updatertest
