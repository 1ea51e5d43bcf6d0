#include "EngineConnection.h"

#include <QDebug>
#include <QWebSocket>

#include "MeetingRoom.h"
#include "MeetingServer.h"
#include "Protocol.h"
#include "WireFrame.h"

EngineConnection::EngineConnection(QWebSocket* socket, MeetingServer* server)
    : QObject(server), m_socket(socket), m_server(server)
{
    m_socket->setParent(this);
    m_socket->setMaxAllowedIncomingMessageSize(wire::kMaxFrameBytes);
    m_socket->setMaxAllowedIncomingFrameSize(wire::kMaxFrameBytes);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, &EngineConnection::onBinary);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &EngineConnection::onText);
    // Queued: a write to a peer that is gone ends its connection at once,
    // and the room that was writing to all its members must finish before
    // the peer leaves it.
    connect(m_socket, &QWebSocket::disconnected, this, &EngineConnection::onDisconnected, Qt::QueuedConnection);
}

EngineConnection::~EngineConnection()
{
    m_socket->disconnect(this);
    leaveRoom();
}

void EngineConnection::send(const QByteArray& frame)
{
    if (m_closing || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Handed to the system at once: while the server works through a long
    // run of another peer's frames, a frame left half written would wait
    // until that run ends, and an engine drops a connection whose frame stops
    // halfway for a few seconds.
    m_socket->sendBinaryMessage(frame);
    m_socket->flush();
}

void EngineConnection::finish(const QByteArray& frame)
{
    send(frame);
    m_closing = true;
    m_room = nullptr;
    m_socket->flush();
    m_socket->close(QWebSocketProtocol::CloseCodeNormal);
}

void EngineConnection::joined(MeetingRoom* room, int userId)
{
    m_room = room;
    m_userId = userId;
}

QHostAddress EngineConnection::peerAddress() const
{
    return m_socket->peerAddress();
}

void EngineConnection::onBinary(const QByteArray& bytes)
{
    if (m_closing)
        return;
    try {
        wire::FrameReader frame(bytes);
        if (frame.op() == wire::op::Join) {
            if (m_room)
                throw wire::WireError("already in a meeting");
            m_server->join(this, frame);
        } else if (!m_room) {
            throw wire::WireError("\"" + frame.op() + "\" before joining");
        } else if (frame.op() == wire::op::Leave) {
            MeetingRoom* room = m_room;
            m_room = nullptr;
            m_server->leave(room, m_userId);
            finish(wire::FrameWriter(wire::op::Bye, 0).bytes());
        } else {
            m_room->handle(m_userId, frame);
        }
    } catch (const std::exception& e) {
        refuseInput(QString::fromUtf8(e.what()));
    }
}

void EngineConnection::onText(const QString&)
{
    refuseInput(QStringLiteral("text frames are not part of the protocol"));
}

void EngineConnection::refuseInput(const QString& reason)
{
    qWarning().noquote() << "meetingserver: refusing connection:" << reason;
    leaveRoom();
    QByteArray utf8 = reason.toUtf8();
    finish(wire::FrameWriter(wire::op::Error, 1).add(std::string(utf8.constData(), utf8.size())).bytes());
}

void EngineConnection::onDisconnected()
{
    leaveRoom();
    m_closing = true;
    deleteLater();
}

void EngineConnection::leaveRoom()
{
    if (!m_room)
        return;
    MeetingRoom* room = m_room;
    m_room = nullptr;
    m_server->leave(room, m_userId);
}
