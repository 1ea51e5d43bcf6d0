/*
 * Turns an announced file name into a path under the meeting's download folder and remembers, per
 * file id, where the copy went. freeTarget joins the pieces: plainName strips the name, the loop
 * looks for an unused number, and isInside has the last word on the result. The record functions
 * work on one group of the ini file, keyed by the decimal file id.
 */
#include "CabinetPaths.h"

#include "Utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

const char* const CabinetPaths::kRecordsGroup = "FileCabinetDataSection";

namespace CabinetPaths {

QString recordsFile()
{
    return appDirPath + QStringLiteral("meeting_datas.ini");
}

QString downloadFolder(const QString& meetingId)
{
    // The id becomes a folder name, so slashes and dots are refused; an empty id fails too, since
    // + needs at least one digit.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(meetingId).hasMatch())
        return QString();
    return appDirPath + QStringLiteral("download/") + meetingId;
}

QString plainName(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString last = path.section(QLatin1Char('/'), -1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return QString();
    // Format characters such as the right-to-left override are refused as well, since they can
    // make a name look like another one.
    for (const QChar c : last)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QString();
    return last;
}

bool isInside(const QString& folder, const QString& path)
{
    // The closing slash keeps siblings apart: with a root of ".../download/12/", a path in
    // ".../download/123" does not match.
    const QString root = QDir::cleanPath(QDir(folder).absolutePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(root);
}

QString freeTarget(const QString& folder, const QString& name, const std::function<bool(const QString&)>& taken)
{
    const QString plain = plainName(name);
    if (folder.isEmpty() || plain.isEmpty())
        return QString();
    // "archive.tar.gz" numbers as "archive (2).tar.gz"; a leading dot is no suffix.
    const int dot = plain.indexOf(QLatin1Char('.'), 1);
    const QString stem = dot > 0 ? plain.left(dot) : plain;
    const QString suffix = dot > 0 ? plain.mid(dot) : QString();
    QString candidate = folder + QLatin1Char('/') + plain;
    // Numbering starts at 2 because the plain name counts as the first. taken lets the caller
    // reserve paths where no file exists yet.
    for (int n = 2; QFileInfo::exists(candidate) || (taken && taken(candidate)); ++n)
        candidate = folder + QLatin1Char('/') + stem + QStringLiteral(" (%1)").arg(n) + suffix;
    return isInside(folder, candidate) ? candidate : QString();
}

QString recordedPath(int fileId)
{
    return Utilities::GetConfigValue(recordsFile(), QLatin1String(kRecordsGroup), QString::number(fileId), QString())
        .toString();
}

void recordPath(int fileId, const QString& path)
{
    Utilities::SetConfigValue(recordsFile(), QLatin1String(kRecordsGroup), QString::number(fileId), path);
}

void forgetPath(int fileId)
{
    Utilities::RemoveConfigValue(recordsFile(), QLatin1String(kRecordsGroup), QString::number(fileId));
}

bool isRecordedForOther(int fileId, const QString& path)
{
    QSettings records(recordsFile(), QSettings::IniFormat);
    records.beginGroup(QLatin1String(kRecordsGroup));
    // Paths are compared as exact text, so the spelling has to match the one given to recordPath.
    for (const QString& key : records.childKeys())
        if (key != QString::number(fileId) && records.value(key).toString() == path)
            return true;
    return false;
}

} // namespace CabinetPaths
