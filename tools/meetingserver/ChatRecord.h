#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

// The public chat of each meeting as the server relayed it, for the chat
// record page "/ClientWeb/viewchat/id/<meeting>/type/0". Kept for the run,
// also after a meeting's last user has left, up to a bound per meeting in
// lines and in characters, beyond which the oldest lines go; the newest line
// always stays.
class ChatRecord
{
public:
    static constexpr int kMaxLines = 10000;
    static constexpr qint64 kMaxCharacters = 1 << 20;

    void add(const QString& meetingId, const QString& sender, const QString& text);
    int count(const QString& meetingId) const;
    void clear() { m_meetings.clear(); }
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
    struct Meeting
    {
        QList<Line> lines;
        qint64 characters = 0;
    };
    QHash<QString, Meeting> m_meetings;
};
