#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

class WebSocketManger;

// A control page as a phone's browser would be one: a WebSocket client that
// sends our page's Origin and keeps every message it receives.
class RemotePage : public QObject
{
    Q_OBJECT

public:
    explicit RemotePage(const QString& origin) : m_socket(origin)
    {
        connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            texts << text;
            received << QJsonDocument::fromJson(text.toUtf8()).object();
        });
    }

    // Opens the page's WebSocket; true once the server has not refused it
    // within a short while.
    bool open(const QUrl& url)
    {
        m_socket.open(url);
        if (!QTest::qWaitFor([this] { return m_socket.state() != QAbstractSocket::ConnectingState
                                              && m_socket.state() != QAbstractSocket::HostLookupState; },
                             5000))
            return false;
        QTest::qWait(50); // a refusal closes right after the handshake
        return m_socket.state() == QAbstractSocket::ConnectedState;
    }

    void send(const QString& frame) { m_socket.sendTextMessage(frame); }
    void sendBinary(const QByteArray& frame) { m_socket.sendBinaryMessage(frame); }

    // Sends a frame and waits for the next reply ("t" 1); empty on none.
    QJsonObject ask(const QString& frame, int timeout = 3000)
    {
        const int before = received.size();
        send(frame);
        QJsonObject reply;
        (void)QTest::qWaitFor([&] {
            for (int i = before; i < received.size(); ++i) {
                if (received.at(i).value(QLatin1String("t")).toInt() == 1) {
                    reply = received.at(i);
                    return true;
                }
            }
            return false;
        }, timeout);
        return reply;
    }

    // The status array that command 0 answers with.
    QJsonArray status() { return ask(QStringLiteral(R"({"t":0,"v":0,"p":[]})")).value(QLatin1String("p")).toArray().at(1).toArray(); }

    // The next push of the type after `from` received messages.
    QJsonObject waitForPush(int type, int from = 0, int timeout = 3000)
    {
        QJsonObject push;
        (void)QTest::qWaitFor([&] {
            for (int i = from; i < received.size(); ++i) {
                const QJsonObject& m = received.at(i);
                if (m.value(QLatin1String("t")).toInt() == 0 && m.value(QLatin1String("v")).toInt() == type) {
                    push = m;
                    return true;
                }
            }
            return false;
        }, timeout);
        return push;
    }

    bool waitClosed(int timeout = 5000)
    {
        return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeout);
    }

    QWebSocket& socket() { return m_socket; }
    QList<QJsonObject> received;
    QStringList texts;

private:
    QWebSocket m_socket;
};

// A WebSocket handshake written byte for byte, for requests a browser would
// never make (its own Host, no Origin).
struct RawHandshake
{
    int status = 0;      // of the HTTP answer
    int closeCode = -1;  // of the close frame that followed, if any
};

inline RawHandshake rawHandshake(quint16 port, const QByteArray& target, const QByteArray& host,
                                 const QByteArray& origin)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    RawHandshake result;
    if (!socket.waitForConnected(3000))
        return result;
    QByteArray request = "GET " + target + " HTTP/1.1\r\n";
    if (!host.isNull())
        request += "Host: " + host + "\r\n";
    request += "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
               "Sec-WebSocket-Version: 13\r\n";
    if (!origin.isNull())
        request += "Origin: " + origin + "\r\n";
    socket.write(request + "\r\n");
    QByteArray all;
    (void)QTest::qWaitFor([&] {
        socket.waitForReadyRead(50);
        all += socket.readAll();
        const int end = all.indexOf("\r\n\r\n");
        if (end < 0)
            return socket.state() != QAbstractSocket::ConnectedState;
        const QByteArray rest = all.mid(end + 4);
        return !all.startsWith("HTTP/1.1 101") || rest.size() >= 4 || socket.state() != QAbstractSocket::ConnectedState;
    }, 5000);
    result.status = all.split(' ').value(1).toInt();
    const int end = all.indexOf("\r\n\r\n");
    const QByteArray frame = end < 0 ? QByteArray() : all.mid(end + 4);
    if (frame.size() >= 4 && uchar(frame.at(0)) == 0x88)
        result.closeCode = (uchar(frame.at(2)) << 8) | uchar(frame.at(3));
    return result;
}
