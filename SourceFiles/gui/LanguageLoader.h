#pragma once

#include "network/WebApiConstants.h"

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

// Chooses the language from the user's country, loads the texts from the
// program folder's "language/", installs Qt's own translations of the same
// language (from Qt's translations folder) and sets the application font.
// Start-up calls it once, after the application object exists.
void initLanguage();

// The same with everything that comes from outside given, for tests and
// for a program folder other than the running one. A product name with
// commas holds one name per language in the order CN, TW, others.
void initLanguage(const QString& country, const QString& programDir,
                  const QString& productName = WebApi::kProductName);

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
