#pragma once

#include <QByteArray>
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

// Qt's document reader takes a call per level of nesting, so a document
// nested deep enough overflows the stack. False, with a log line naming
// path, when xml nests its elements deeper than the loaders take (64 levels;
// the theme needs four) or is not well-formed XML (where Qt's reader might
// read on deeper than it was measured).
bool themeDocumentWithinBounds(const QByteArray& xml, const QString& path);
