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
    if (received.at(end - 1).isHighSurrogate())
        --end;
    return received.left(end) + shortenedMark();
}
