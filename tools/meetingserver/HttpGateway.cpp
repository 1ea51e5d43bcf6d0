#include "HttpGateway.h"

#include <QTcpSocket>

void HttpGateway::handle(QTcpSocket* socket)
{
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
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}
