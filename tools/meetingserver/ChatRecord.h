#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The public chat of each meeting as the server relayed it, for the chat
// record page "/ClientWeb/viewchat/id/<meeting>/type/0". Kept for the run,
// also after a meeting's last user has left.
class ChatRecord
{
public:
    void add(const QString& meetingId, const QString& sender, const QString& text);
    int count(const QString& meetingId) const;
    void clear() { m_lines.clear(); }
    // A small HTML page of the meeting's messages in the order sent; every
    // text from the meeting is escaped.
    QByteArray page(const QString& meetingId) const;

private:
    struct Line
    {
        QDateTime time;
        QString sender;
        QString text;
    };
    QHash<QString, QList<Line>> m_lines;
};
