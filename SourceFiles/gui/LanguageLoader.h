#pragma once

#include "gui/LanguageFile.h"
#include "network/WebApiConstants.h"

#include <QString>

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
