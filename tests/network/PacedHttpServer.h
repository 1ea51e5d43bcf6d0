#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A loopback HTTP server that answers the first request with one body in
// equal pieces: the head at once, every piece only when the test calls
// sendNext() (the first one kPauseMs after the request). Qt's network reply
// reports progress at most every 100 ms; a test that asks for the next
// piece kPauseMs after the client reported the previous one therefore sees
// exactly one step per piece, however busy the machine is. Keep pieces
// small, so that each one arrives whole.
class PacedHttpServer : public QTcpServer
{
public:
    static constexpr int kPauseMs = 150;

    PacedHttpServer(const QByteArray& body, int pieces) : m_body(body), m_pieces(qMax(1, pieces))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    int pieceSize() const { return (m_body.size() + m_pieces - 1) / m_pieces; }
    qint64 sentBodyBytes() const { return m_sent; }

    // False when there is no answer under way or all of it went out.
    bool sendNext()
    {
        if (!m_socket || m_sent >= m_body.size())
            return false;
        const QByteArray piece = m_body.mid(int(m_sent), pieceSize());
        m_socket->write(piece);
        m_sent += piece.size();
        if (m_sent >= m_body.size())
            m_socket->disconnectFromHost();
        return true;
    }

private:
    void read(QTcpSocket* socket)
    {
        m_request += socket->readAll();
        if (m_socket || !m_request.contains("\r\n\r\n"))
            return;
        m_socket = socket;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n"
                      "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n");
        QTimer::singleShot(kPauseMs, this, [this] { sendNext(); });
    }

    QByteArray m_body;
    int m_pieces;
    QByteArray m_request;
    QPointer<QTcpSocket> m_socket;
    qint64 m_sent = 0;
};
