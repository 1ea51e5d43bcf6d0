#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The file dialogs of the panels that pick files to share or places to save,
// through one seam: the program's own dialogs (Utilities), or answers that an
// automated run installs instead of a user.
namespace FileDialogs {

struct Answers
{
    std::function<QStringList(const QString& caption, const QString& filter, bool restricted)> openMany;
    std::function<QString(const QString& caption, const QString& filter, bool restricted)> openOne;
    std::function<QString(const QString& caption, const QString& suggestedName, const QString& filter,
                          bool restricted)>
        save;
};

// Replaces the dialogs until reset with empty answers; a missing function
// answers "cancelled".
void setAnswers(const Answers& answers);
void resetAnswers();

QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter, bool restricted);
QString openFileName(QWidget* parent, const QString& caption, const QString& filter, bool restricted);
QString saveFileName(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter,
                     bool restricted);

} // namespace FileDialogs
