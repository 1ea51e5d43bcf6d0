/*
 * Sets up the language in a fixed sequence: country to LanguageChoice, display name, texts, Qt's
 * own translations, fonts. A failed step is logged and the rest still run, so a missing language
 * file does not stop start-up.
 */
#include "gui/LanguageLoader.h"

#include "Utilities.h"
#include "platform/FontSubstitutes.h"
#include "platform/UserCountry.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// Qt's file and message dialogs would otherwise stay English in a Chinese
// window. A later call replaces the catalogue of the earlier one.
void installQtTranslations(const QString& catalogue)
{
    // The translator is a child of the application object; QPointer turns null if the application
    // deletes it first, which avoids a second delete here.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Tested after the removal above, so an empty catalogue also takes the earlier language's
    // translations away.
    if (catalogue.isEmpty() || !QCoreApplication::instance())
        return;
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(catalogue, folder)) {
        qWarning().noquote() << "Qt's translations" << catalogue << "are not in" << folder
                             << "; its dialogs stay English";
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

} // namespace

void initLanguage()
{
    initLanguage(userCountryCode(), appDirPath);
}

void initLanguage(const QString& country, const QString& programDir,
                  const QString& productName)
{
    const LanguageChoice choice = chooseLanguage(country);
    // Must precede loadLanguage(), which copies this name into the texts.
    lngAppName = displayNameFor(productName, choice.namePart);
    if (!loadLanguage(choice.fileName, programDir))
        qWarning().noquote() << "language file" << programDir + QStringLiteral("language/") + choice.fileName
                             << "cannot be read or holds no text; the texts stay empty";
    installQtTranslations(choice.qtCatalogue);

    if (country == QLatin1String("CN") || country == QLatin1String("TW"))
        installChineseFontSubstitutes(choice.fontFamily, country == QLatin1String("TW"));
    // Starting from the current font keeps its size and weight; only the family changes.
    QFont font = QApplication::font();
    font.setFamily(choice.fontFamily);
    QApplication::setFont(font);
}
