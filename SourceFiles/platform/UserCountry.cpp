#include "platform/UserCountry.h"

#include <QLocale>
#include <QStringList>

QString countryCodeOf(const QLocale& locale)
{
    // name() is "language_COUNTRY" ("zh_TW"); "C" and bare languages carry
    // no country part.
    const QStringList parts = locale.name().split(QLatin1Char('_'));
    if (parts.size() < 2)
        return QString();
    return parts.last();
}

QString userCountryCode()
{
    return countryCodeOf(QLocale::system());
}

bool isChinaLocale()
{
    static const QLocale locale;
    return locale.country() == QLocale::China;
}
