/*
 * Hands a plain HTTP socket to the web API when one is set, and otherwise answers it with a 404
 * and closes it.
 */
#include "HttpGateway.h"

#include <QTcpSocket>

#include "WebApiService.h"

void HttpGateway::handle(QTcpSocket* socket)
{
    if (m_webApi) {
        m_webApi->take(socket);
        return;
    }
    socket->setParent(this);
    respond(socket, 404, "Not Found", QByteArrayLiteral("{\"result\":-1,\"error\":\"not found\"}"));
}

void HttpGateway::respond(QTcpSocket* socket, int status, const char* reason, const QByteArray& json)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n"
                      "Content-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(json.size()) + "\r\n"
                      "Connection: close\r\n\r\n";
    socket->write(head + json);
    socket->disconnectFromHost();
    // The close may already be complete here, in which case the signal has fired before this
    // connect; the state check below then deletes the socket.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}
