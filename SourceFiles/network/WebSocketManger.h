#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWebSocket>

#include <functional>
#include <memory>

#include "IUiCtrlListener.h"
#include "RemoteRateLimit.h"

class QWebSocketCorsAuthenticator;
class QTimer;
class QWebSocketServer;
class RemoteCtrlTransit;
class RemotePageServer;

// The local remote control: a phone's browser loads the control page from
// the page server and drives the meeting over a WebSocket, one page at a
// time. startServer() only prepares a pairing token; nothing listens until
// the control code is shown (openAddresses), and then only on the addresses
// offered, until stopServer(). Every page request and WebSocket must carry
// the token, name the bound address in Host and, for the WebSocket, come
// from our page's origin. GUI thread only, apart from the page server's own
// threads.
class WebSocketManger : public QObject, public IUiCtrlListener
{
    Q_OBJECT

public:
    static constexpr int kDefaultPagePort = 8116;
    static constexpr int kMaxFrameBytes = 64 * 1024;
    static constexpr int kHandshakeTimeoutMs = 5000;
    static constexpr int kMaxPendingConnections = 4;
    static constexpr int kHandshakesPerWindow = 10;
    static constexpr int kHandshakeWindowMs = 10000;
    static constexpr int kCommandsPerSecond = 20;

    WebSocketManger();
    ~WebSocketManger() override;

    // Remembers the WebSocket port and, when nothing listens, makes a new
    // pairing token.
    void startServer(int port);
    // Closes the listeners and the page server; a connected page stays.
    void stopServer();
    bool isListening() const;

    // Starts listening (WebSocket and page) on each address not yet served:
    // on the asked-for ports, or on free ones when another program holds
    // them. An address whose WebSocket or page cannot listen at all is not
    // served. False when none of them listens afterwards.
    bool openAddresses(const QStringList& addresses);
    // Whether the address is served (WebSocket and page).
    bool isServing(const QString& address) const;
    // The page port asked for; 0 picks free ports (tests).
    void setPagePort(int port) { m_pagePort = quint16(port); }
    // The ports an address is served on; the asked-for ports when it is not.
    quint16 socketPort(const QString& address) const;
    quint16 pagePort(const QString& address) const;
    QString token() const { return m_token; }
    // The control page's address for the code: page and WebSocket on one
    // local address, with the token.
    QString pageAddress(const QString& address) const;
    static QString pageAddress(const QString& address, quint16 pagePort, quint16 socketPort, const QString& token);

    bool sendMessage(QString text);
    bool hasPeer() const { return m_peer != nullptr; }
    RemoteCtrlTransit* transit() const { return m_transit; }

    // Which peers count as on the local network; tests replace it.
    void setPeerFilter(std::function<bool(const QHostAddress&)> filter);

    // IUiCtrlListener
    void NotifyUserIn(const QJsonArray& user) override;
    void NotifyUserOut(int userId) override;
    void NotifyUserUpdate(const QJsonArray& user) override;
    void NotifyType118(const QJsonArray& payload) override;
    void NotifyGuiUpdate(const QJsonArray& state) override;

public slots:
    void onRemoteConnected();
    void onRemoteCtrl(QString message);
    void onRemoteDisconnected();

private:
    struct Listener
    {
        QHostAddress address;
        QWebSocketServer* server;
    };

    QWebSocketServer* listenSocket(const QHostAddress& address);
    bool startPage(const QHostAddress& address, quint16 socketPort);
    void takeConnection(const Listener& listener);
    // The reason a connection is refused, or null when it is admitted.
    const char* refusal(const Listener& listener, QWebSocket* socket);
    void authenticateOrigin(const QHostAddress& address, QWebSocketCorsAuthenticator* authenticator);
    void admit(QWebSocket* socket);
    void dropPeer(QWebSocket* peer);
    const Listener* listenerFor(const QString& address) const;

    RemoteCtrlTransit* m_transit;
    std::unique_ptr<RemotePageServer> m_pages;
    QList<Listener> m_listeners;
    QPointer<QWebSocket> m_peer;
    QString m_token;
    QByteArray m_page;
    quint16 m_socketPort = 8118;
    quint16 m_pagePort = kDefaultPagePort;
    RemoteRateLimit m_handshakes;
    RemoteRateLimit m_commands;
    QTimer* m_refusalCounts;
    std::function<bool(const QHostAddress&)> m_peerFilter;
};
