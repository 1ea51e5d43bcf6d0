#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

class QWebSocket;
class MeetingServer;
class MeetingRoom;

// One engine's WebSocket. Before its join it may only send "join"; after it
// belongs to a room. Any bad frame ends the connection with an "error" frame
// naming the fault, and only this connection: the others keep being served.
class EngineConnection : public QObject
{
    Q_OBJECT
public:
    EngineConnection(QWebSocket* socket, MeetingServer* server);
    ~EngineConnection() override;

    void send(const QByteArray& frame);
    // Sends a last frame, then closes; the room has already let the user go.
    void finish(const QByteArray& frame);
    void joined(MeetingRoom* room, int userId);
    QHostAddress peerAddress() const;

private:
    void onBinary(const QByteArray& bytes);
    void onText(const QString& text);
    void onDisconnected();
    void refuseInput(const QString& reason);
    void leaveRoom();

    QWebSocket* m_socket;
    MeetingServer* m_server;
    MeetingRoom* m_room = nullptr;
    int m_userId = 0;
    bool m_closing = false;
};
