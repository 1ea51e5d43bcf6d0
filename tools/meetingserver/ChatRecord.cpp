#include "ChatRecord.h"

void ChatRecord::add(const QString& meetingId, const QString& sender, const QString& text)
{
    m_lines[meetingId].append({QDateTime::currentDateTime(), sender, text});
}

int ChatRecord::count(const QString& meetingId) const
{
    return m_lines.value(meetingId).size();
}

QByteArray ChatRecord::page(const QString& meetingId) const
{
    const QString title = QStringLiteral("Chat record of meeting ") + meetingId.toHtmlEscaped();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + title
                   + QStringLiteral("</title></head>\n<body><h1>") + title + QStringLiteral("</h1>\n");
    const QList<Line> lines = m_lines.value(meetingId);
    if (lines.isEmpty())
        html += QStringLiteral("<p>No messages.</p>\n");
    for (const Line& line : lines) {
        html += QStringLiteral("<p><span class=\"time\">") + line.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                + QStringLiteral("</span> <b>") + line.sender.toHtmlEscaped() + QStringLiteral("</b>: ")
                + line.text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
                + QStringLiteral("</p>\n");
    }
    html += QStringLiteral("</body></html>\n");
    return html.toUtf8();
}
