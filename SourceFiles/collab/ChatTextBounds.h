#pragma once

#include <QString>

#include <initializer_list>

// What the chat keeps of what others send: a received text is shown up to
// the length the input box sends, so no one line costs more to lay out than
// the longest an ordinary client can type, and the history keeps every row
// until what its rows hold passes a bound that no honest meeting reaches.
class ChatTextBounds
{
public:
    // The longest text sent, in UTF-16 code units.
    static constexpr int kMaxTextLength = 3420;
    // The most the history's rows may hold, in bytes (historyRowBytes): a
    // hundred thousand messages of ordinary length hold well under half of it,
    // and a flood from one attendee cannot take the machine's memory. Past
    // it the oldest rows go, an eighth of it at a time.
    static constexpr qint64 kMaxHistoryBytes = qint64(64) << 20;
    // What a row holds besides its texts' characters: its record and the
    // heads of its strings.
    static constexpr int kHistoryRowOverhead = 128;
    // Shows that a received text was cut.
    static const QString& shortenedMark();

    // The text whole when it is no longer than kMaxTextLength; else its
    // start (a surrogate pair stays whole) followed by the mark.
    static QString shownText(const QString& received);

    // What a history row holds: two bytes a UTF-16 code unit of its texts,
    // and kHistoryRowOverhead.
    static qint64 historyRowBytes(std::initializer_list<const QString*> texts);
};
