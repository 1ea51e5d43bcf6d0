/*
 * Keeps the chat lines of each meeting, oldest first, with a running character total, and renders
 * them as an HTML page. Adding a line drops the oldest ones once either limit is passed.
 */
#include "ChatRecord.h"

void ChatRecord::add(const QString& meetingId, const QString& sender, const QString& text)
{
    Meeting& meeting = m_meetings[meetingId];
    meeting.lines.append({QDateTime::currentDateTime(), sender, text});
    meeting.characters += sender.size() + text.size();
    // The newest line always stays, even if it exceeds the character limit by itself.
    while (meeting.lines.size() > 1
           && (meeting.lines.size() > kMaxLines || meeting.characters > kMaxCharacters)) {
        const Line& oldest = meeting.lines.first();
        // Subtract before removing: `oldest` refers into the list and dangles afterwards.
        meeting.characters -= oldest.sender.size() + oldest.text.size();
        meeting.lines.removeFirst();
    }
}

int ChatRecord::count(const QString& meetingId) const
{
    // An unknown meeting counts as 0 and, unlike in add, gets no entry.
    return m_meetings.value(meetingId).lines.size();
}

QByteArray ChatRecord::page(const QString& meetingId) const
{
    const QString title = QStringLiteral("Chat record of meeting ") + meetingId.toHtmlEscaped();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + title
                   + QStringLiteral("</title></head>\n<body><h1>") + title + QStringLiteral("</h1>\n");
    const QList<Line> lines = m_meetings.value(meetingId).lines;
    if (lines.isEmpty())
        html += QStringLiteral("<p>No messages.</p>\n");
    for (const Line& line : lines) {
        // Escaping must come before the newline replacement, or the inserted break tags would be
        // escaped too and show as text.
        html += QStringLiteral("<p><span class=\"time\">") + line.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                + QStringLiteral("</span> <b>") + line.sender.toHtmlEscaped() + QStringLiteral("</b>: ")
                + line.text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
                + QStringLiteral("</p>\n");
    }
    html += QStringLiteral("</body></html>\n");
    return html.toUtf8();
}
