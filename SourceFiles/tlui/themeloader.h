#pragma once

#include <QString>

// Load the theme once, before any window exists. A failed load leaves the
// program running with the controls' built-in looks; the loaders report
// the result and log only what their bounds refuse: a document nested too
// deep (not loaded) and pictures too large (left out, see themepicture.h).
// Only a regular file (or a link to one) is read: anything else fails the
// load.

// SQLite theme database: pictures in table "pixmap" (filename, data), the
// theme document in table "xml" (data).
bool loadThemeDatabase(const QString& path);

// Theme document as a file; its pictures come from "GeneralControl/" beside it.
bool loadThemeFile(const QString& path);
