/*
 * Cuts received texts to the display limit and estimates the bytes a history row holds.
 */
#include "ChatTextBounds.h"

const QString& ChatTextBounds::shortenedMark()
{
    static const QString mark = QStringLiteral(" [\u2026]");
    return mark;
}

QString ChatTextBounds::shownText(const QString& received)
{
    if (received.size() <= kMaxTextLength)
        return received;
    int end = kMaxTextLength;
    // The cut would split a surrogate pair, so its first half goes too and 3419 units stay before
    // the mark.
    if (received.at(end - 1).isHighSurrogate())
        --end;
    return received.left(end) + shortenedMark();
}

qint64 ChatTextBounds::historyRowBytes(std::initializer_list<const QString*> texts)
{
    qint64 bytes = kHistoryRowOverhead;
    for (const QString* text : texts)
        bytes += 2 * qint64(text->size());
    return bytes;
}
