#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

// The whiteboard's own process-wide values: its texts (section "wb_area" of
// the program's language files), its base and cache folders, its screen
// factor and the paths of its web requests. Set once before the first board;
// read from the GUI thread and the upload worker afterwards.
class WbTexts
{
public:
    // The keys read from the language file, in file order.
    static const QStringList& keys();
    // The text of a key; empty when unknown or not loaded.
    static QString text(const QString& key);
    // The notice for a page download error (201 to 204); empty for others.
    static QString downloadError(int code);
    // The page-count label's text for count pages.
    static QString pageCount(int count);
    // Replaces every text with the ones of that file (missing keys: empty).
    static void loadFile(const QString& path);
};

extern QString wbBasePath;
extern QString wbCachePath;

// Web method paths of the board's requests, below the document server.
extern const char* const wbGetMeetingFilePath;
extern const char* const wbUploadDocumentPath;
extern const char* const wbDelMeetingFilePath;

// "language_CN.ini", "language_TW.ini" or "language_EN.ini" for a country.
QString wbLanguageFileFor(const QString& country);
// Chooses the file by the user's country and loads it.
void initWbLanguage();
// Loads wbBasePath + "/language/" + fileName.
void loadWbLanguage(const QString& fileName);

// v times the screen factor (the desktop's logical DPI / 96, read on first
// use); callers take the integer part.
double wbScale(double v);
// wbScale(v) as the shortest exact text, for style sheets.
QString wbScaleText(double v);
// The picture at path scaled to 22 x 22 times the screen factor.
QIcon wbIconFromFile(const QString& path);
// Fixes the screen factor (tests, and screens whose DPI is known).
void wbSetScreenFactor(double factor);
