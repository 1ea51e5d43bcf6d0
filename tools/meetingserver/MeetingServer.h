#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <memory>

#include "ChairApprovals.h"
#include "ChatRecord.h"
#include "MeetingCatalog.h"
#include "ShapeStore.h"

class QTcpSocket;
class QWebSocketServer;
class EngineConnection;
class MeetingRoom;
class HttpGateway;
class QSslCertificate;
class QSslKey;
class TlsListener;
namespace wire {
class FrameReader;
}

// The stand-in meeting server. One TCP port carries everything: each new
// connection is held until its HTTP request head has arrived; a WebSocket
// upgrade for the engine path goes to the WebSocket server, any other request
// to the HTTP gateway (where the web API can be added beside the engine).
class MeetingServer : public QObject
{
    Q_OBJECT
public:
    explicit MeetingServer(const MeetingCatalog& catalog, QObject* parent = nullptr);
    ~MeetingServer() override;

    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return m_tcp.errorString(); }
    quint16 port() const { return m_tcp.serverPort(); }
    // A second port that speaks TLS and is served like the first; 0 when none.
    bool listenTls(const QHostAddress& address, quint16 port, const QSslCertificate& certificate, const QSslKey& key);
    quint16 tlsPort() const;
    void close();

    // A join from a connection; answers it (welcome or refuse) itself.
    void join(EngineConnection* conn, const wire::FrameReader& frame);
    void leave(MeetingRoom* room, int userId);

    HttpGateway* httpGateway() const { return m_http; }
    // Chairman passwords accepted by the web API, for claims of the chair.
    ChairApprovals& chairApprovals() { return m_chairApprovals; }
    // The cap of each meeting's stored room messages, for rooms opened later.
    void setRoomStoreCap(qint64 bytes) { m_roomStoreCap = bytes; }
    // The cap of each meeting's stored whiteboard shapes, likewise.
    void setShapeStoreCap(qint64 bytes) { m_shapeStoreCap = bytes; }
    // Forgets what a run gathered outside the rooms (approvals, the chat
    // record) and numbers users from the start again; only while no room is
    // open. For a fuzzer that replays one scene per input on one server.
    void restart();
    // Users in the meeting's room now; 0 when nobody has joined.
    int onlineCount(const QString& meetingId) const;
    // The meeting's live room; null when nobody is in it.
    const MeetingRoom* room(const QString& meetingId) const { return m_rooms.value(meetingId); }
    const ChatRecord& chatRecord() const { return m_chats; }

private:
    void onNewTcpConnection();
    void adopt(QTcpSocket* socket);
    void onHeadData(QTcpSocket* socket);
    void onNewWebSocket();

    const MeetingCatalog m_catalog;
    QTcpServer m_tcp;
    TlsListener* m_tls = nullptr;
    QWebSocketServer* m_webSockets;
    HttpGateway* m_http;
    QHash<QString, MeetingRoom*> m_rooms;
    ChatRecord m_chats;
    static constexpr int kFirstUserId = 101;
    int m_nextUserId = kFirstUserId;
    ChairApprovals m_chairApprovals;
    qint64 m_roomStoreCap;
    qint64 m_shapeStoreCap = ShapeStore::kDefaultCapBytes;
};
