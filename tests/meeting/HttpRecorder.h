#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A loopback HTTP server on a free port for one test: it keeps every request
// whole (head and body) and answers each with the reply the test chose.
class HttpRecorder : public QTcpServer
{
public:
    struct Request
    {
        QByteArray head;
        QByteArray body;
        QByteArray path() const { return head.left(head.indexOf("\r\n")).split(' ').value(1); }
    };

    HttpRecorder()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    QList<Request> requests;
    // The answer's body for a request; JSON {"result":0} unless set.
    std::function<QByteArray(const Request&)> answer;

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        int length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        if (buffer.size() < end + 4 + length)
            return;
        Request request{head, buffer.mid(end + 4, length)};
        m_buffers.remove(socket);
        requests << request;
        const QByteArray body = answer ? answer(request) : QByteArray("{\"result\":0}");
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket*, QByteArray> m_buffers;
};
