#pragma once

#include <QString>

// What the chat keeps of what others send: a received text is shown up to
// the length the input box sends, so no one line costs more to lay out than
// the longest an ordinary client can type, and the history keeps a bounded
// number of rows, the newest.
class ChatTextBounds
{
public:
    // The longest text sent, in UTF-16 code units.
    static constexpr int kMaxTextLength = 3420;
    // The most rows the history keeps; older ones go, a batch at a time.
    static constexpr int kMaxHistoryRows = 5000;
    static constexpr int kDroppedAtOnce = 500;
    // Shows that a received text was cut.
    static const QString& shortenedMark();

    // The text whole when it is no longer than kMaxTextLength; else its
    // start (a surrogate pair stays whole) followed by the mark.
    static QString shownText(const QString& received);
};
