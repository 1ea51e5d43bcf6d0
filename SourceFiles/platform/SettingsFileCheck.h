#pragma once

#include <QString>

// Settings files are rewritten by writing a new file beside them and moving
// it into place, which through a link would replace whatever the link points
// to (a device, a file elsewhere). Only a regular file of its own, or nothing
// yet, may be rewritten.
//
// Empty when nothing is at path or it is a regular file that is no link;
// otherwise what is there: "a link", "a folder", "a pipe", "a socket" or
// "a device" (or why it cannot be told).
QString whyNotRewritable(const QString& path);

// Empty when path is a regular file (a link to one counts) or nothing is
// there; otherwise what is there, as above. Reading anything else could
// block (a pipe) or never end (a device).
QString whyNotReadable(const QString& path);

// Creates an empty file at path readable and writable by its user only,
// right there and never through a link. False when anything is there
// already or it cannot be made.
bool createPrivateFile(const QString& path);
