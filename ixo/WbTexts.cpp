/*
 * Keeps the loaded texts and the screen factor in file-local variables shared by the whole
 * process. Loading goes from a country to a file name, then to a path below wbBasePath, and ends
 * with a new table replacing the old one, so wbBasePath has to be set before a language is loaded.
 * Lookups read that table, and a key it lacks gives an empty string. Sizes go through one factor,
 * taken from the primary screen on first use unless it was set before.
 */
#include "WbTexts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QLocale>
#include <QPixmap>
#include <QSettings>

namespace {

// A function-local static is built on first use, so it exists even for a caller that runs during
// static initialisation.
QHash<QString, QString>& table()
{
    static QHash<QString, QString> texts;
    return texts;
}

// 0.0 stands for "not read yet"; wbScale replaces it on its first call.
double screenFactor = 0.0;

} // namespace

QString wbBasePath;
QString wbCachePath;

const char* const wbGetMeetingFilePath = "/ClientAPI/getmeetingfile";
const char* const wbUploadDocumentPath = "/ClientAPI/uploaddocument";
const char* const wbDelMeetingFilePath = "/ClientAPI/delmeetingfile";

const QStringList& WbTexts::keys()
{
    static const QStringList list = {
        "lng_Select", "lng_Linetype", "lng_Arrow", "lng_E_Pointer", "lng_Hollow_Rectangle",
        "lng_Solid_Rectangle", "lng_Hollow_Circle", "lng_Solid_Circle", "lng_Text", "lng_Erasure",
        "lng_ErasureAll", "lng_Linewidth", "lng_Transparency", "lng_Font_Size", "lng_pageup",
        "lng_pagedown", "lng_Amplify", "lng_Reduce", "lng_fullscreen", "lng_PageCount", "lng_PageCount_one",
        "lng_loadingfile", "lng_file_exception_cantopen", "lng_file_is_audio", "lng_file_AccessDenied",
        "lng_file_NotFound", "lng_file_AuthenticationRequired"};
    return list;
}

QString WbTexts::text(const QString& key)
{
    return table().value(key);
}

// A count of 0 takes the plural text directly. A text without %1 comes back unchanged.
QString WbTexts::pageCount(int count)
{
    // A file without the singular text says "1" with the plural one.
    QString text = count == 1 ? WbTexts::text(QStringLiteral("lng_PageCount_one")) : QString();
    if (text.isEmpty())
        text = WbTexts::text(QStringLiteral("lng_PageCount"));
    return text.replace(QLatin1String("%1"), QString::number(count));
}

QString WbTexts::downloadError(int code)
{
    switch (code) {
    case 201:
    case 202:
        return text(QStringLiteral("lng_file_AccessDenied"));
    case 203:
        return text(QStringLiteral("lng_file_NotFound"));
    case 204:
        return text(QStringLiteral("lng_file_AuthenticationRequired"));
    default:
        return QString();
    }
}

// The new table is built aside and assigned at the end, so a missing file leaves no texts at all
// rather than those of the former language.
void WbTexts::loadFile(const QString& path)
{
    QHash<QString, QString> loaded;
    if (QFile::exists(path)) {
        QSettings ini(path, QSettings::IniFormat);
        // Qt 5 reads INI files as Latin-1 unless told otherwise, which would garble texts outside
        // ASCII.
        ini.setIniCodec("UTF-8");
        ini.beginGroup(QStringLiteral("wb_area"));
        for (const QString& key : keys()) {
            const QVariant value = ini.value(key);
            // An unquoted value with commas reads as a list.
            const QString text = value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(','))
                                                                      : value.toString();
            loaded.insert(key, text);
        }
    }
    table() = loaded;
}

QString wbLanguageFileFor(const QString& country)
{
    if (country == QLatin1String("CN"))
        return QStringLiteral("language_CN.ini");
    if (country == QLatin1String("TW"))
        return QStringLiteral("language_TW.ini");
    return QStringLiteral("language_EN.ini");
}

void initWbLanguage()
{
    // The locale's name is "language_COUNTRY"; the "C" locale has no country.
    const QStringList parts = QLocale::system().name().split(QLatin1Char('_'));
    // "zh_TW" gives "TW" and the Taiwan file, "de_DE" gives "DE" and the English one; a name of
    // one part passes an empty country, which also means English.
    loadWbLanguage(wbLanguageFileFor(parts.size() > 1 ? parts.last() : QString()));
}

void loadWbLanguage(const QString& fileName)
{
    WbTexts::loadFile(wbBasePath + QStringLiteral("/language/") + fileName);
}

// At 144 DPI the factor is 144 / 96 = 1.5, so wbScale(22) gives 33.
double wbScale(double v)
{
    if (screenFactor == 0.0) {
        // Set ahead of the check, so a process without a GUI application or a screen works with
        // 1.0 from then on.
        screenFactor = 1.0;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
            screenFactor = QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 96.0;
    }
    return v * screenFactor;
}

QString wbScaleText(double v)
{
    return QString::number(wbScale(v), 'g', QLocale::FloatingPointShortest);
}

QIcon wbIconFromFile(const QString& path)
{
    // The cast cuts the fraction off: at 120 DPI 22 * 1.25 = 27.5 becomes 27.
    const int side = static_cast<int>(wbScale(22));
    QPixmap picture(path);
    if (picture.isNull())
        return QIcon();
    return QIcon(picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void wbSetScreenFactor(double factor)
{
    // A factor of 0.0 makes the next wbScale read the screen again.
    screenFactor = factor;
}
