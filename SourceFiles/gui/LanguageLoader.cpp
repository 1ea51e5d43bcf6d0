#include "gui/LanguageLoader.h"

#include "Utilities.h"
#include "platform/FontSubstitutes.h"
#include "platform/UserCountry.h"

#include <QApplication>
#include <QDebug>
#include <QFont>

void initLanguage()
{
    initLanguage(userCountryCode(), appDirPath);
}

void initLanguage(const QString& country, const QString& programDir,
                  const QString& productName)
{
    const LanguageChoice choice = chooseLanguage(country);
    lngAppName = displayNameFor(productName, choice.namePart);
    if (!loadLanguage(choice.fileName, programDir))
        qWarning().noquote() << "language file" << programDir + QStringLiteral("language/") + choice.fileName
                             << "cannot be read or holds no text; the texts stay empty";

    if (country == QLatin1String("CN") || country == QLatin1String("TW"))
        installChineseFontSubstitutes(choice.fontFamily, country == QLatin1String("TW"));
    QFont font = QApplication::font();
    font.setFamily(choice.fontFamily);
    QApplication::setFont(font);
}
