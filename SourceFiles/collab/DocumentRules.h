#pragma once

#include <QString>

// The document list's and the audio player's rules, apart from their widgets.
namespace DocumentRules {

// An audio document, by the end of its name (case ignored).
bool isAudioFile(const QString& name);
// A type that can be dropped on the list for upload: the text after the last
// "." of the whole path (the whole path when it has none), case-sensitive.
bool isSupportedDocument(const QString& path);
// Files above this many bytes are not uploaded.
constexpr qint64 kMaxUploadBytes = 209715200;
// The bar's share of an upload: sent / total of 75, truncated; -1 when the
// report is to be ignored (nothing to go by, or negative).
int uploadPercent(qint64 sent, qint64 total);

// The played copy of an audio document: its address (a path that starts
// with "/") on the document server, with "-1" before the suffix. Empty when
// the address has no dot, is not such a path, or would leave the server
// (another scheme, host or port).
QString convertedAudioAddress(const QString& server, const QString& url);
// Where the audio player keeps the file of a document named `name` whose
// played copy is at `address`, inside `folder`; empty when the name cannot
// serve as a file name.
QString audioCacheFile(const QString& folder, const QString& address, const QString& name);

// Text from other attendees (file names) for a label or tool tip that
// would take rich text: unchanged when Qt reads it as plain text, else with
// an invisible word joiner after each "<" and "&", so that it reads as plain
// text and shows the same characters.
QString plainShown(const QString& text);

// Played and total seconds as "hh:mm:ss/hh:mm:ss".
QString timeLabel(int totalSeconds, double playedFraction);

} // namespace DocumentRules
