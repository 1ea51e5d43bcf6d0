/*
 * Finds the program folder, reads and writes INI settings, converts text and variants between the
 * engine and Qt, and computes the video tiling. The settings calls without a file name take their
 * path from appDirPath through SettingsFilePath(), so while that folder is empty they return the
 * default or do nothing. Each settings call checks the file with mayRead() or mayWrite() first and
 * then opens a QSettings of its own, which writes changes back when it is destroyed at the end of
 * the call.
 */
#include "Utilities.h"

#include "platform/SettingsFileCheck.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>

#include <cmath>
#include <climits>

// Runs during static initialisation, normally before an application object exists, so the folder
// then comes from /proc/self/exe. Static initialisers in other source files cannot rely on it
// being filled yet.
QString appDirPath = Utilities::ExecutableDirPath();
QString rememberedDir;

namespace {

QString withSlash(const QString& dir)
{
    // An empty folder stays empty: with a slash added it would become "/", and file names would be
    // looked up in the root folder.
    if (dir.isEmpty())
        return QString();
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// Truncates toward zero; values beyond the int range stop at its ends.
int truncateToInt(double value)
{
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    // Casting a double outside the int range is undefined, so both ends are caught first:
    // 3000000000.0 gives INT_MAX, while -3.7 passes both tests and gives -3.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// A settings file that is not a plain file of its own is left alone: it is
// read only when it is a regular file (a link to one counts), and written
// only when it is one and no link, or missing. Each refusal is logged once
// per file and reason.
void logRefusal(const QString& file, const QString& what, const char* action)
{
    // The set is shared by all callers, hence the mutex. The lock ends before qWarning(), so a
    // message handler that reads settings itself can come back here without a deadlock.
    static QMutex mutex;
    static QSet<QString> logged;
    const QString entry = file + QLatin1Char('\n') + what + QLatin1Char('\n') + QLatin1String(action);
    {
        const QMutexLocker lock(&mutex);
        if (logged.contains(entry))
            return;
        logged.insert(entry);
    }
    qWarning().noquote() << QStringLiteral("settings: %1 is %2, not a regular file; %3")
                                .arg(file, what, QLatin1String(action));
}

bool mayRead(const QString& file)
{
    // An empty reason means the file may be read; any other text goes into the log line.
    const QString why = whyNotReadable(file);
    if (why.isEmpty())
        return true;
    logRefusal(file, why, "its values are not read");
    return false;
}

bool mayWrite(const QString& file)
{
    const QString why = whyNotRewritable(file);
    if (why.isEmpty())
        return true;
    logRefusal(file, why, "nothing is saved to it");
    return false;
}

} // namespace

namespace Utilities {

QString ExecutableDirPath()
{
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    // Before the application object exists the kernel still knows the
    // executable, whatever the current directory or argv[0] say.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // An unresolvable link gives an empty path, and absolutePath() of that would not name the
    // program's folder.
    if (exe.isEmpty())
        return QString();
    return withSlash(QFileInfo(exe).absolutePath());
}

QString InitAppDirPath()
{
    appDirPath = ExecutableDirPath();
    return appDirPath;
}

QString SettingsFilePath()
{
    if (appDirPath.isEmpty())
        return QString();
    return appDirPath + QStringLiteral("settings.ini");
}

QVariant GetConfigValue(const QString& file, const QString& group, const QString& key,
                        const QVariant& defaultValue)
{
    if (file.isEmpty() || key.isEmpty() || !mayRead(file))
        return defaultValue;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(group);
    // Values read from an INI file generally come back as text, so the caller converts them to the
    // type it needs.
    const QVariant value = settings.value(key, defaultValue);
    settings.endGroup();
    return value;
}

void SetConfigValue(const QString& file, const QString& group, const QString& key,
                    const QVariant& value)
{
    if (file.isEmpty() || key.isEmpty() || !mayWrite(file))
        return;
    // Settings files hold credentials (the translation service's key, proxy
    // passwords): a new one is readable by its user only. Qt keeps the
    // permissions of an existing file when it rewrites it.
    createPrivateFile(file);
    // Opened only after createPrivateFile(), since QSettings would otherwise create a missing file
    // with default permissions.
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(group);
    settings.setValue(key, value);
    settings.endGroup();
}

void RemoveConfigValue(const QString& file, const QString& group, const QString& key)
{
    if (file.isEmpty() || key.isEmpty() || !mayWrite(file))
        return;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(group);
    // QSettings::remove() also deletes everything stored below the key. The test leaves a name
    // alone that is only a group and has no value of its own.
    if (settings.contains(key))
        settings.remove(key);
    settings.endGroup();
}

QVariant GetConfigValue(const QString& group, const QString& key, const QVariant& defaultValue)
{
    return GetConfigValue(SettingsFilePath(), group, key, defaultValue);
}

void SetConfigValue(const QString& group, const QString& key, const QVariant& value)
{
    SetConfigValue(SettingsFilePath(), group, key, value);
}

void RemoveConfigValue(const QString& group, const QString& key)
{
    RemoveConfigValue(SettingsFilePath(), group, key);
}

void SetDefaultDir(const QString& dir)
{
    // rememberedDir starts empty, so an empty folder passed first writes nothing. The new folder
    // is kept in memory even when the file cannot be written.
    if (dir == rememberedDir)
        return;
    rememberedDir = dir;
    SetConfigValue(QStringLiteral("devOption"), QStringLiteral("defaultDir"), dir);
}

int VariantToInt(const TLVariant& value)
{
    TLVariant v(value); // the conversions of TLVariant are not const
    if (v == TLVariantType_Number)
        return truncateToInt(static_cast<double>(v));
    // The whole text must be an integer within the int range, unlike the number branch: the text
    // "3.7" gives 0 but the number 3.7 gives 3, and the text "3000000000" gives 0 where the number
    // stops at INT_MAX.
    if (v == TLVariantType_String)
        return QString::fromUtf8(static_cast<const char*>(v)).toInt(nullptr, 10);
    return 0;
}

int VariantMemberAsInt(const TLVariant& object, const char* key)
{
    TLVariant copy(object);
    if (!copy.HasKey(key))
        return 0;
    // Uses the variant's own conversion, so the range limits and text rules of VariantToInt() are
    // not applied here.
    return static_cast<int>(copy[key]);
}

QString VariantToQString(const TLVariant& value)
{
    TLVariant v(value);
    // Goes through int, so 3.9 becomes "3" and 1e12 becomes "2147483647".
    if (v == TLVariantType_Number)
        return QString::number(truncateToInt(static_cast<double>(v)));
    if (v == TLVariantType_String)
        return QString::fromUtf8(static_cast<const char*>(v));
    return QString();
}

QString TLStringToQString(const TLString& text)
{
    return QString::fromUtf8(text.c_str());
}

TLString QStringToTLString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The length is in bytes, not characters: "é" is one QChar but two bytes in UTF-8.
    return TLString(bytes.constData(), bytes.size());
}

QString GetMd5(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex());
}

} // namespace Utilities

std::string qStringToStdString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The explicit length keeps NUL bytes inside the text, here and in stdStringToQString();
    // TLStringToQString() stops at the first one.
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString stdStringToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

namespace Utilities {

// Tries each i from 1 to count, once as the number of rows filling the height and once as the
// number of columns filling the width, and keeps the largest total tile area that fits. For 4
// tiles of 16:9 in 1600 x 900, i = 1 gives tiles of 1600 x 900, too large in total; i = 2 gives
// 800 x 450 in 2 rows and 2 columns, which fills the area exactly.
VideoGridLayout CalcVideoGrid(float width, float height, unsigned count, unsigned aspectWidth,
                              unsigned aspectHeight)
{
    VideoGridLayout layout;
    float best = 0.0f;
    const float areaLimit = width * height;
    for (unsigned i = 1; i <= count; ++i) {
        // Rounds up so that a partly filled last line still gets its place: 5 tiles in 2 rows need
        // 3 columns.
        const unsigned other = count / i + (count % i ? 1 : 0);
        // i rows
        float h = height / i;
        float w = h * aspectWidth / aspectHeight;
        float area = w * h * count;
        // The strict comparison keeps the earlier candidate when two cover the same area, so rows
        // win over columns for the same i.
        if (area > best && area <= areaLimit && w <= width / other) {
            layout = {static_cast<int>(i), static_cast<int>(other), w, h};
            best = area;
        }
        // i columns
        w = width / i;
        h = w * aspectHeight / aspectWidth;
        area = count * h * w;
        if (area > best && area <= areaLimit && h <= height / other) {
            layout = {static_cast<int>(other), static_cast<int>(i), w, h};
            best = area;
        }
    }
    return layout;
}

} // namespace Utilities
