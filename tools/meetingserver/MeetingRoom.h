#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <string>

#include "MeetingCatalog.h"
#include "TLVariant.h"

namespace wire {
class FrameReader;
}
class ChatRecord;
class EngineConnection;

// The live state of one meeting: who is in it, the published room messages,
// the record/focus/SIP states and the shared whiteboard. It relays what one
// engine sends to the others; all in the server's one thread.
class MeetingRoom
{
public:
    // Public messages are kept in the chat record when one is given.
    explicit MeetingRoom(const MeetingRecord& record, ChatRecord* chats = nullptr) : m_record(record), m_chats(chats)
    {
    }

    const MeetingRecord& record() const { return m_record; }
    bool isEmpty() const { return m_members.isEmpty(); }
    int memberCount() const { return m_members.size(); }
    bool isLocked() const;

    // Admits an engine that passed the checks; sends it the welcome and tells
    // the others.
    void admit(EngineConnection* conn, int userId, const QString& name, int thirdId, int role,
               const TLVariant& properties);
    // Takes the user out (a leave or a lost connection) and tells the others.
    void remove(int userId);

    // One frame from an admitted member; throws wire::WireError for bad input.
    void handle(int senderId, const wire::FrameReader& frame);

private:
    struct Member
    {
        EngineConnection* conn = nullptr;
        QString name;
        int thirdId = 0;
        int role = 0;
        int type = 1;
        TLVariant properties;
    };
    struct StoredMessage
    {
        std::string key;
        std::string name;
        int scope = 0;
        int userId = 0;
        std::string msgId;
        std::string assocId;
        std::string body; // MessagePack as published
    };
    struct StoredShape
    {
        int fileId = 0;
        std::string shapeId;
        std::string bytes;
    };

    void publish(const wire::FrameReader& frame);
    void unpublish(const wire::FrameReader& frame);
    void setProperties(int senderId, const wire::FrameReader& frame);
    void callFunction(int senderId, const wire::FrameReader& frame);
    void sendText(int senderId, const wire::FrameReader& frame);
    void setState(const wire::FrameReader& frame);
    void board(int senderId, const wire::FrameReader& frame);
    void syncBoard(int userId);

    void applyChairmanChange(int newChairman);
    void dropMessagesOf(int userId, bool wasChairman);
    void dropMessage(const std::string& key);
    QByteArray userRecord(int userId) const;
    QByteArray welcome(int userId) const;

    void sendTo(int userId, const QByteArray& frame);
    void sendAll(const QByteArray& frame);
    void sendOthers(int exceptId, const QByteArray& frame);

    MeetingRecord m_record;
    ChatRecord* m_chats;
    QMap<int, Member> m_members;
    QList<StoredMessage> m_messages;
    QMap<std::string, QByteArray> m_states; // op -> last frame (record, focus, sip)
    QMap<int, QByteArray> m_documents;      // file id -> docadd frame
    QList<StoredShape> m_shapes;
    QByteArray m_page;
};
