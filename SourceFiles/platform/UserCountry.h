#pragma once

#include <QString>

class QLocale;

// The two-letter ISO 3166 country of the user's locale ("CN", "TW", "US"...),
// or an empty text when the locale names no country (the "C" locale).
QString userCountryCode();

// The same for a given locale, so the mapping can be checked without
// changing the process locale.
QString countryCodeOf(const QLocale& locale);

// Whether the default locale's country is China; read once per process.
bool isChinaLocale();
