/*
 * Sends each file request either to the installed answers or to the program's own dialogs,
 * depending on one process-wide flag. While answers are installed no dialog opens, and the parent
 * is not used.
 */
#include "FileDialogs.h"

#include "gui/UiUtilities.h"

namespace {

// Separate from g_answers, so that even a set of answers with no functions keeps the real dialogs
// away.
bool g_installed = false;
FileDialogs::Answers g_answers;

} // namespace

namespace FileDialogs {

void setAnswers(const Answers& answers)
{
    g_answers = answers;
    g_installed = true;
}

void resetAnswers()
{
    g_answers = Answers();
    g_installed = false;
}

QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter, bool restricted)
{
    // An empty std::function would throw when called, so a missing one yields an empty list
    // instead.
    if (g_installed)
        return g_answers.openMany ? g_answers.openMany(caption, filter, restricted) : QStringList();
    return Utilities::GetOpenFileNames(parent, caption, filter, restricted);
}

QString openFileName(QWidget* parent, const QString& caption, const QString& filter, bool restricted)
{
    if (g_installed)
        return g_answers.openOne ? g_answers.openOne(caption, filter, restricted) : QString();
    return Utilities::GetOpenFileName(parent, caption, filter, restricted);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter,
                     bool restricted)
{
    if (g_installed)
        return g_answers.save ? g_answers.save(caption, suggestedName, filter, restricted) : QString();
    return Utilities::GetSaveFileName(parent, caption, suggestedName, filter, restricted);
}

} // namespace FileDialogs
