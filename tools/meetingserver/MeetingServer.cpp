/*
 * Sorts incoming TCP and TLS connections by their first request and runs the meeting rooms behind
 * them. adopt() holds a new socket while onHeadData() peeks at its request head, then passes it to
 * the HTTP gateway or the WebSocket server; an upgraded socket on the engine path becomes an
 * EngineConnection. join() checks a request against the catalog and opens the room with its first
 * admitted user, and leave() deletes the room with its last. Rooms borrow the server's approvals
 * and chat record, so they have to be gone before those members are.
 */
#include "MeetingServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "EngineConnection.h"
#include "HttpGateway.h"
#include "MeetingRoom.h"
#include "Protocol.h"
#include "TlsListener.h"
#include "WireFrame.h"

namespace {

constexpr int kMaxHeadBytes = 16 * 1024;
constexpr int kHeadTimeoutMs = 10000;

// A request line starts with an upper-case method and a blank; anything else
// is not HTTP and is turned away before more is read.
bool looksLikeHttp(const QByteArray& start)
{
    // An incomplete start passes as long as it could still become a method: "GE" ends with i == 2
    // == size, so the caller waits for more, while "GET /" is settled by the blank at i == 3.
    int i = 0;
    for (; i < start.size() && i < 16; ++i) {
        char c = start.at(i);
        if (c == ' ')
            return i > 0;
        if (c < 'A' || c > 'Z')
            return false;
    }
    return i == start.size();
}

bool isWebSocketUpgrade(const QByteArray& head)
{
    // Splitting on LF leaves a CR on each line, which trimmed() removes. The first Upgrade header
    // decides, and its whole value must be "websocket" in any letter case.
    for (const QByteArray& line : head.split('\n')) {
        int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "upgrade")
            return line.mid(colon + 1).trimmed().toLower() == "websocket";
    }
    return false;
}

} // namespace

MeetingServer::MeetingServer(const MeetingCatalog& catalog, QObject* parent)
    : QObject(parent), m_catalog(catalog),
      m_webSockets(new QWebSocketServer(QStringLiteral("TalvoMeetingServer"), QWebSocketServer::NonSecureMode, this)),
      m_http(new HttpGateway(this)), m_roomStoreCap(RoomStore::kDefaultCapBytes)
{
    // m_webSockets never listens itself; it gets its sockets from onHeadData() and signals here
    // once a handshake is done.
    connect(&m_tcp, &QTcpServer::newConnection, this, &MeetingServer::onNewTcpConnection);
    connect(m_webSockets, &QWebSocketServer::newConnection, this, &MeetingServer::onNewWebSocket);
}

MeetingServer::~MeetingServer()
{
    // Must run before the members are destroyed: connections that go down still call back into
    // m_rooms.
    close();
}

bool MeetingServer::listen(const QHostAddress& address, quint16 port)
{
    return m_tcp.listen(address, port);
}

bool MeetingServer::listenTls(const QHostAddress& address, quint16 port, const QSslCertificate& certificate,
                              const QSslKey& key)
{
    delete m_tls;
    m_tls = new TlsListener(certificate, key, this);
    connect(m_tls, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_tls->nextPendingConnection())
            adopt(socket);
    });
    return m_tls->listen(address, port);
}

quint16 MeetingServer::tlsPort() const
{
    return m_tls ? m_tls->serverPort() : 0;
}

void MeetingServer::close()
{
    m_tcp.close();
    if (m_tls)
        m_tls->close();
    // Connections first: they still leave their rooms on the way out.
    qDeleteAll(findChildren<EngineConnection*>(QString(), Qt::FindDirectChildrenOnly));
    // Rooms emptied by departing connections have already been deleted and taken out of the hash
    // by leave(), so this frees only what remains.
    qDeleteAll(m_rooms);
    m_rooms.clear();
    m_webSockets->close();
}

void MeetingServer::onNewTcpConnection()
{
    while (QTcpSocket* socket = m_tcp.nextPendingConnection())
        adopt(socket);
}

void MeetingServer::adopt(QTcpSocket* socket)
{
    // Being a child of this server marks a socket whose head is still awaited; the timeout below
    // relies on that.
    socket->setParent(this);
    // The receiver is this server, so socket->disconnect(this) ends head reading at the handover.
    // The deleteLater connection has the socket as receiver and survives it.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onHeadData(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // A client that never finishes its request head is dropped.
    QTimer::singleShot(kHeadTimeoutMs, socket, [this, socket] {
        // The timer is not stopped at a handover; a socket that has another parent by now is left
        // alone.
        if (socket->parent() == this)
            socket->abort();
    });
    // Bytes that came in before readyRead was connected raise no new signal, so they are looked at
    // here.
    if (socket->bytesAvailable() > 0)
        onHeadData(socket);
}

void MeetingServer::onHeadData(QTcpSocket* socket)
{
    // Peeking leaves the request unread for whoever takes the socket over. The one extra byte
    // tells a head over the limit from one that just fills it: 16384 bytes without an end still
    // wait, 16385 are refused.
    QByteArray head = socket->peek(kMaxHeadBytes + 1);
    if (!looksLikeHttp(head.left(16))) {
        socket->disconnect(this);
        socket->setParent(m_http);
        HttpGateway::respond(socket, 400, "Bad Request", QByteArrayLiteral("{\"result\":-1,\"error\":\"not HTTP\"}"));
        return;
    }
    int end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxHeadBytes) {
            socket->disconnect(this);
            socket->setParent(m_http);
            HttpGateway::respond(socket, 431, "Request Header Fields Too Large",
                                 QByteArrayLiteral("{\"result\":-1,\"error\":\"request head too large\"}"));
        }
        return;
    }
    socket->disconnect(this);
    if (isWebSocketUpgrade(head.left(end))) {
        // Without a parent the socket no longer counts as waiting for its head, so the timeout
        // will not abort it.
        socket->setParent(nullptr);
        m_webSockets->handleConnection(socket);
    } else {
        m_http->handle(socket);
    }
}

void MeetingServer::onNewWebSocket()
{
    while (QWebSocket* socket = m_webSockets->nextPendingConnection()) {
        // The path is checked after the handshake, so the client sees a WebSocket close code
        // rather than an HTTP error.
        if (socket->requestUrl().path() != QLatin1String(wire::kEnginePath)) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
            socket->deleteLater();
            continue;
        }
        new EngineConnection(socket, this);
    }
}

void MeetingServer::join(EngineConnection* conn, const wire::FrameReader& frame)
{
    const QString meetingId = QString::fromStdString(frame.textArg(0));
    const QString password = QString::fromStdString(frame.textArg(1));
    const QString nickname = QString::fromStdString(frame.textArg(2));
    const int thirdId = frame.intArg(3);
    const int requestedRole = frame.intArg(4);
    const TLVariant options = frame.variantArg(5);

    auto refuse = [conn](const char* result) {
        conn->finish(wire::FrameWriter(wire::op::Refuse, 1).add(result).bytes());
    };
    const MeetingRecord* record = m_catalog.find(meetingId);
    if (!record)
        return refuse(wire::kRefuseNoMeeting);
    // Lock and user limit apply only to a room that is already open. The lock comes before the
    // passwords, so even the chairman's password does not open a locked room.
    MeetingRoom* room = m_rooms.value(meetingId);
    if (room && room->isLocked())
        return refuse(wire::kResultRoomLocked);

    // The order matters: a chairman's or observer's password sets the role whatever was requested
    // and also stands in for the meeting password. With chairman password "c" and meeting password
    // "m", "c" gives role 1, while "m" with requested role 1 ends as role 0.
    int role = requestedRole;
    if (!record->chairmanPassword.isEmpty() && password == record->chairmanPassword) {
        role = 1;
    } else if (!record->observerPassword.isEmpty() && password == record->observerPassword) {
        role = 2;
    } else if (!record->password.isEmpty() && password.isEmpty()) {
        return refuse(wire::kRefusePasswordNeeded);
    } else if (!record->password.isEmpty() && password != record->password) {
        return refuse(wire::kRefuseWrongPassword);
    } else if (role == 1 && !record->chairmanPassword.isEmpty()) {
        // A meeting with a chairman's password makes chairmen only of those
        // who know it.
        role = 0;
    }
    // A maxUsers of 0 or less means no limit; with 3, the fourth user is refused, chairman or not.
    if (record->maxUsers > 0 && room && room->memberCount() >= record->maxUsers)
        return refuse(wire::kRefuseRoomFull);

    if (!room) {
        // Created only after the last check, so a refused join leaves no empty room behind.
        room = new MeetingRoom(*record, &m_chairApprovals, m_roomStoreCap, &m_chats, m_shapeStoreCap);
        m_rooms.insert(meetingId, room);
    }
    room->admit(conn, m_nextUserId++, nickname, thirdId, role, options);
}

void MeetingServer::leave(MeetingRoom* room, int userId)
{
    room->remove(userId);
    if (room->isEmpty()) {
        // The key is read from the room itself, so this has to precede the delete. The caller's
        // room pointer is dead afterwards.
        m_rooms.remove(room->record().id);
        delete room;
#ifdef __GLIBC__
        // A busy meeting leaves many small blocks behind; give the pages
        // back instead of keeping the meeting's peak for the server's life.
        malloc_trim(0);
#endif
    }
}

void MeetingServer::restart()
{
    // User ids start over below, so an open room could otherwise be given an id that one of its
    // members still holds.
    Q_ASSERT(m_rooms.isEmpty());
    m_chairApprovals.clear();
    m_chats.clear();
    m_nextUserId = kFirstUserId;
}

int MeetingServer::onlineCount(const QString& meetingId) const
{
    const MeetingRoom* room = m_rooms.value(meetingId);
    return room ? room->memberCount() : 0;
}
