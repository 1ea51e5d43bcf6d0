#pragma once

#include <QObject>

class QProcess;
class QWebSocketServer;

// The local remote-control server: a WebSocket server for the phone's
// commands and the small HTTP server program that serves its page.
class WebSocketManger : public QObject
{
    Q_OBJECT

public:
    WebSocketManger();

    void startServer(int port);
    // Closes the server and ends the page server program.
    void stopServer();
    bool isListening() const;

private:
    QProcess* m_httpServer;
    QWebSocketServer* m_server;
};
