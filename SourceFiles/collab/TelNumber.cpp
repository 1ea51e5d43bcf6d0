/*
 * Classifies and shortens a typed dial address by its text alone.
 */
#include "TelNumber.h"

bool TelNumber::isDirect(const QString& number)
{
    return !number.contains(QLatin1Char('#')) && !number.contains(QLatin1Char('@'))
           && number.startsWith(QLatin1Char('9'));
}

QString TelNumber::displayName(const QString& number, const QString& typedName)
{
    if (!typedName.isEmpty())
        return typedName;
    const int hash = number.indexOf(QLatin1Char('#'));
    const int at = number.indexOf(QLatin1Char('@'));
    int end = number.size();
    if (hash >= 0)
        end = hash;
    // The earlier mark wins: in "1234@a#5" the "@" at 4 replaces the "#" at 6, leaving "1234".
    if (at >= 0 && at < end)
        end = at;
    return number.left(end);
}
