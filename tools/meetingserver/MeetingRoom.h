#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <string>

#include "MeetingCatalog.h"
#include "RoomAuthority.h"
#include "RoomStore.h"
#include "ShapeStore.h"
#include "TLVariant.h"

namespace wire {
class FrameReader;
}
class ChatRecord;
class EngineConnection;
class ChairApprovals;

// The live state of one meeting: who is in it, the published room messages,
// the record/focus/SIP states and the shared whiteboard. It relays what one
// engine sends to the others, after its authority has said the sender may;
// all in the server's one thread.
class MeetingRoom
{
public:
    // approvals: the chairman passwords accepted by the web API (may be
    // null); storeCapBytes: the cap of the stored room messages; chats: where
    // public messages are kept (may be null); shapeCapBytes: the cap of the
    // stored whiteboard shapes.
    explicit MeetingRoom(const MeetingRecord& record, ChairApprovals* approvals = nullptr,
                         int64_t storeCapBytes = RoomStore::kDefaultCapBytes, ChatRecord* chats = nullptr,
                         int64_t shapeCapBytes = ShapeStore::kDefaultCapBytes);

    // Each accepted chairman change is written to standard output with the
    // monotonic clock's milliseconds, for timing a client's join from outside.
    static bool reportChairmanChanges;

    const MeetingRecord& record() const { return m_record; }
    bool isEmpty() const { return m_members.isEmpty(); }
    int memberCount() const { return m_members.size(); }
    bool isLocked() const;
    const RoomStore& store() const { return m_store; }
    const ShapeStore& shapes() const { return m_shapes; }
    const RoomAuthority& authority() const { return m_authority; }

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
        int type = 1;
        TLVariant properties;
    };

    void publish(int senderId, const wire::FrameReader& frame);
    void unpublish(int senderId, const wire::FrameReader& frame);
    void setProperties(int senderId, const wire::FrameReader& frame);
    void callFunction(int senderId, const wire::FrameReader& frame);
    void sendText(int senderId, const wire::FrameReader& frame);
    void setState(const wire::FrameReader& frame);
    void board(int senderId, const wire::FrameReader& frame);
    void syncBoard(int userId);

    void dropMessagesOf(int userId, bool wasChairman);
    void logRefusal(int senderId, const char* what, const std::string& name, const char* rule) const;
    struct EvictionLog
    {
        QElapsedTimer since;
        int unlogged = 0;
    };
    void logEviction(EvictionLog* log, const char* what, int64_t cap, const char* which, int dropped);
    bool approvedClaim(int userId) const;
    static RoomAuthority::Stored storedOf(const RoomStore::Message& m);
    QByteArray userRecord(int userId) const;
    QByteArray welcome(int userId) const;

    void sendTo(int userId, const QByteArray& frame);
    void sendAll(const QByteArray& frame);
    void sendOthers(int exceptId, const QByteArray& frame);

    MeetingRecord m_record;
    ChairApprovals* m_approvals;
    RoomAuthority m_authority;
    ChatRecord* m_chats;
    QMap<int, Member> m_members;
    RoomStore m_store;
    EvictionLog m_messageEvictions;
    EvictionLog m_shapeEvictions;
    QMap<std::string, QByteArray> m_states; // op -> last frame (record, focus, sip)
    QMap<int, QByteArray> m_documents;      // file id -> docadd frame
    ShapeStore m_shapes;
    QByteArray m_page;
};
