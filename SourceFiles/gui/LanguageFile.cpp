/*
 * Picks a language setup for a country code and fills the LngTexts variables from an ini file.
 * loadLanguage() opens the file and passes each section to loadSection(), which stores the values
 * through the entries' pointers. lngAppName is shared state: it must be set before loading, since
 * it is put into the texts as they are read.
 */
#include "gui/LanguageFile.h"

#include "Utilities.h"
#include "gui/LngTexts.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

QString lngAppName;

namespace {

const QString kAppNameMarker = QStringLiteral("%appName%");

// The three border texts are taken exactly as written: a "%appName%" in them
// stays as it is.
bool isRawKey(const char* key)
{
    const QLatin1String name(key);
    return name == QLatin1String("lng_border_label")
        || name == QLatin1String("lng_border_width")
        || name == QLatin1String("lng_border_color");
}

// The number of the section's texts the file holds.
int loadSection(QSettings& settings, const LngTexts::Section& section)
{
    int found = 0;
    settings.beginGroup(QLatin1String(section.name));
    for (const LngTexts::Entry& entry : section.entries) {
        const QString key = QLatin1String(entry.key);
        // Counts keys present, even those with an empty value; the text is assigned either way, so
        // an absent key clears what an earlier load left.
        found += settings.contains(key) ? 1 : 0;
        *entry.text = isRawKey(entry.key) ? readLngValue(settings, key).toString()
                                          : readLngText(settings, key);
    }
    settings.endGroup();
    return found;
}

} // namespace

LanguageChoice chooseLanguage(const QString& country)
{
    const QString chineseFont = QStringLiteral("微软雅黑");
    if (country == QLatin1String("CN"))
        return {QStringLiteral("language_CN.ini"), chineseFont, 0, QStringLiteral("qt_zh_CN")};
    if (country == QLatin1String("TW"))
        return {QStringLiteral("language_TW.ini"), chineseFont, 1, QStringLiteral("qt_zh_TW")};
    return {QStringLiteral("language_EN.ini"), QStringLiteral("Helvetica"), 2, QString()};
}

QString displayNameFor(const QString& productName, int namePart)
{
    // Empty parts are kept so that positions hold: in "A,,C" part 1 is empty and part 2 is still
    // "C".
    const QStringList parts = productName.split(QLatin1Char(','), Qt::KeepEmptyParts,
                                                Qt::CaseSensitive);
    if (parts.size() == 1)
        return productName;
    // value() returns an empty string for an index past the end, where operator[] would assert.
    return parts.value(namePart);
}

bool loadLanguage(const QString& fileName)
{
    return loadLanguage(fileName, appDirPath);
}

bool loadLanguage(const QString& fileName, const QString& programDir)
{
    const QString path = programDir + QStringLiteral("language/") + fileName;
    // Only a regular file is read: a pipe would block start-up. Anything
    // else reads as an empty file, which leaves every text empty.
    QSettings settings(QFileInfo(path).isFile() ? path : QString(), QSettings::IniFormat);
    // Has to come before the first read, because QSettings decodes the file's values with this
    // codec.
    settings.setIniCodec("utf-8");
    int found = 0;
    for (const LngTexts::Section& section : LngTexts::sections())
        found += loadSection(settings, section);
    // One key found in any section is enough for true.
    return found > 0;
}

QVariant readLngValue(QSettings& settings, const QString& key)
{
    return settings.value(key);
}

QString readLngText(QSettings& settings, const QString& key)
{
    return readLngValue(settings, key).toString().replace(kAppNameMarker, lngAppName);
}
