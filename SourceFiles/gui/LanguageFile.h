#pragma once

// Reading the language texts from a language file; applying the chosen
// language to the application is LanguageLoader.h.

#include <QString>
#include <QVariant>

class QSettings;

// The name that replaces "%appName%" in the texts; set by initLanguage().
extern QString lngAppName;

// What the user's country selects: the language file, the application font
// family, which part of the product name is the display name and Qt's own
// catalogue for its dialogs (empty where Qt's built-in English fits).
struct LanguageChoice {
    QString fileName;
    QString fontFamily;
    int namePart = 0;
    QString qtCatalogue;
};

LanguageChoice chooseLanguage(const QString& country);

// The display name for a choice: the whole product name when it has no
// comma, else its part at namePart (empty when it has too few parts).
QString displayNameFor(const QString& productName, int namePart);

// Fills every text of LngTexts from programDir + "language/" + fileName.
// A missing folder, file, section or key leaves the texts empty and start-up
// goes on. False when the file cannot be read (it is not a regular file, or
// not readable as an ini file) or holds none of the texts; initLanguage
// then writes one log line naming the file.
bool loadLanguage(const QString& fileName);
bool loadLanguage(const QString& fileName, const QString& programDir);

// The value of key in the settings' current group as the reader gives it.
QVariant readLngValue(QSettings& settings, const QString& key);

// The value as text with every "%appName%" replaced by lngAppName.
QString readLngText(QSettings& settings, const QString& key);
