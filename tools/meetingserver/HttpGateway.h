#pragma once

#include <QByteArray>
#include <QObject>

class QTcpSocket;
class WebApiService;

// The plain-HTTP side of the server's port. It gets every connection whose
// first request is not the engine's WebSocket upgrade. For now it answers
// every request with a JSON 404; the web API goes here.
class HttpGateway : public QObject
{
    Q_OBJECT
public:
    explicit HttpGateway(QObject* parent = nullptr) : QObject(parent) {}

    // Takes over a socket whose buffer starts with a complete request head.
    void handle(QTcpSocket* socket);
    // The web API answers the requests once it is set.
    void setWebApi(WebApiService* webApi) { m_webApi = webApi; }

    static void respond(QTcpSocket* socket, int status, const char* reason, const QByteArray& json);

private:
    WebApiService* m_webApi = nullptr;
};
