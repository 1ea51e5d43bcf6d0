/*
 * Serves the control page and its WebSocket on each offered address and lets one connected page at
 * a time send commands. startServer() prepares port and token, openAddresses() binds, and
 * takeConnection() puts each new socket before refusal(), then either closes it or passes it to
 * admit(). From there onRemoteCtrl() parses each message, runs it through m_transit and answers
 * through sendMessage(), which the Notify methods share. m_peer marks the page in charge: messages
 * from another socket are ignored, and without it nothing is sent.
 */
#include "WebSocketManger.h"

#include "RemoteAdmission.h"
#include "RemoteCommand.h"
#include "RemoteCtrlTransit.h"
#include "RemotePageServer.h"

#include <QFile>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

// Qt resources of a static library are registered by hand.
static void loadRemoteControlResources()
{
    // Qt does not allow this macro inside a namespace, so the function has to stay outside the
    // anonymous one below.
    Q_INIT_RESOURCE(remotecontrol);
}

namespace {

const char kServerName[] = "RemoteCtrlServer";
const char kPagePath[] = ":/remote/ctrl.html";

// A refused WebSocket is closed with an empty reason, so a prober learns
// nothing of which check failed; the socket goes once the close is done.
void refuseSocket(QWebSocket* socket, QWebSocketProtocol::CloseCode code)
{
    // Connected before close(), so a disconnect that follows at once is not missed. The timer
    // deletes the socket when the other side never completes the close; with the socket as its
    // context, it does nothing once the socket is gone.
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(WebSocketManger::kHandshakeTimeoutMs, socket, &QObject::deleteLater);
    socket->close(code, QString());
}

} // namespace

WebSocketManger::WebSocketManger()
    : m_transit(nullptr)
    , m_pages(new RemotePageServer())
    , m_handshakes(kHandshakesPerWindow, kHandshakeWindowMs)
    , m_commands(kCommandsPerSecond, 1000)
    , m_peerFilter(&RemoteAdmission::isLocalNetworkPeer)
{
    loadRemoteControlResources();
    // Can only be opened after the resources are registered. If it fails, m_page stays empty and
    // is handed to the page server like that.
    QFile page{QString::fromLatin1(kPagePath)};
    if (page.open(QIODevice::ReadOnly))
        m_page = page.readAll();
    m_transit = new RemoteCtrlTransit(this);
    m_refusalCounts = new QTimer(this);
    m_refusalCounts->setInterval(int(RemoteRefusalLog::kPeriodMs));
    connect(m_refusalCounts, &QTimer::timeout, this, [this] { m_pages->refusals().writeDue(); });
}

WebSocketManger::~WebSocketManger()
{
    if (m_peer)
        m_peer->close(QWebSocketProtocol::CloseCodeNormal, QString());
    // Also a child of this object; deleting it here takes it off the child list, so QObject does
    // not delete it a second time.
    delete m_transit;
    m_pages->stop();
}

void WebSocketManger::startServer(int port)
{
    m_socketPort = quint16(port);
    // While addresses are served the token must stay, because their pages were started with it and
    // refusal() compares against m_token. A new port then applies only to addresses opened later.
    if (!isListening())
        m_token = RemoteAdmission::makeToken();
}

void WebSocketManger::stopServer()
{
    for (const Listener& listener : qAsConst(m_listeners)) {
        listener.server->close();
        listener.server->deleteLater();
    }
    m_listeners.clear();
    m_pages->stop();
    m_handshakes.clear();
    m_refusalCounts->stop();
    m_pages->refusals().writeAll();
}

bool WebSocketManger::isListening() const
{
    return !m_listeners.isEmpty();
}

bool WebSocketManger::openAddresses(const QStringList& addresses)
{
    if (m_token.isEmpty())
        m_token = RemoteAdmission::makeToken();
    for (const QString& text : addresses) {
        const QHostAddress address(text);
        // Text that is no address has no IPv4 protocol and is skipped too. An address listed twice
        // is opened once, since the first pass has already added it to m_listeners.
        if (address.protocol() != QAbstractSocket::IPv4Protocol || listenerFor(text))
            continue;
        QWebSocketServer* server = listenSocket(address);
        if (!server)
            continue;
        // The page is only of use next to its WebSocket, and the WebSocket
        // only with the page that names its port: both or neither.
        if (!startPage(address, server->serverPort())) {
            server->close();
            delete server;
            continue;
        }
        m_listeners.append(Listener{address, server});
    }
    if (isListening() && !m_refusalCounts->isActive())
        m_refusalCounts->start();
    return isListening();
}

bool WebSocketManger::isServing(const QString& address) const
{
    return listenerFor(address) != nullptr;
}

QWebSocketServer* WebSocketManger::listenSocket(const QHostAddress& address)
{
    auto* server = new QWebSocketServer(QLatin1String(kServerName), QWebSocketServer::NonSecureMode, this);
    server->setMaxPendingConnections(kMaxPendingConnections);
    server->setHandshakeTimeout(kHandshakeTimeoutMs);
    connect(server, &QWebSocketServer::originAuthenticationRequired, this,
            [this, address](QWebSocketCorsAuthenticator* authenticator) {
                authenticateOrigin(address, authenticator);
            });
    // The handler keeps the address and looks the listener up on each signal. A pointer into
    // m_listeners would dangle once stopServer() clears the list; the lookup then just finds
    // nothing.
    const QString text = address.toString();
    connect(server, &QWebSocketServer::newConnection, this, [this, text] {
        if (const Listener* listener = listenerFor(text))
            takeConnection(*listener);
    });
    if (server->listen(address, m_socketPort))
        return server;
    // Another program holds the port: a free one serves as well, because
    // the code carries the port that is bound.
    if (m_socketPort != 0) {
        qWarning("remote control: cannot listen on %s:%u: %s; taking a free port", qPrintable(text),
                 unsigned(m_socketPort), qPrintable(server->errorString()));
        if (server->listen(address, 0))
            return server;
    }
    // Reached when the free port failed as well, or when m_socketPort is 0 and the first attempt
    // had already asked for a free one.
    qWarning("remote control: cannot listen on %s: %s", qPrintable(text), qPrintable(server->errorString()));
    delete server;
    return nullptr;
}

bool WebSocketManger::startPage(const QHostAddress& address, quint16 socketPort)
{
    // Gets the port the WebSocket really bound, which can differ from m_socketPort, so
    // listenSocket() has to succeed first.
    if (m_pages->start(address, m_pagePort, m_page, m_token, socketPort))
        return true;
    if (m_pagePort == 0)
        return false;
    qWarning("remote control page: taking a free port on %s", qPrintable(address.toString()));
    return m_pages->start(address, 0, m_page, m_token, socketPort);
}

const WebSocketManger::Listener* WebSocketManger::listenerFor(const QString& address) const
{
    // Compares parsed addresses, not their spelling. The returned pointer is good only until
    // m_listeners changes.
    const QHostAddress wanted(address);
    for (const Listener& listener : m_listeners) {
        if (listener.address == wanted)
            return &listener;
    }
    return nullptr;
}

quint16 WebSocketManger::socketPort(const QString& address) const
{
    const Listener* listener = listenerFor(address);
    return listener ? listener->server->serverPort() : m_socketPort;
}

quint16 WebSocketManger::pagePort(const QString& address) const
{
    const quint16 port = m_pages->port(QHostAddress(address));
    return port ? port : m_pagePort;
}

QString WebSocketManger::pageAddress(const QString& address) const
{
    return pageAddress(address, pagePort(address), socketPort(address), m_token);
}

QString WebSocketManger::pageAddress(const QString& address, quint16 pagePort, quint16 socketPort,
                                     const QString& token)
{
    // With page port 8116 and WebSocket port 8118, 8116 follows the host and 8118 becomes the port
    // parameter. The token is appended after the arg() calls, so nothing in it can be taken for a
    // place marker.
    QString text = QStringLiteral("http://%1:%2/ctrl.html?ip=%3&port=%4").arg(address).arg(pagePort).arg(address).arg(socketPort);
    if (!token.isEmpty())
        text += QStringLiteral("&token=") + token;
    return text;
}

void WebSocketManger::setPeerFilter(std::function<bool(const QHostAddress&)> filter)
{
    // An empty filter brings back the default, so refusal() can call m_peerFilter unchecked;
    // calling an empty std::function would throw.
    m_peerFilter = filter ? std::move(filter) : &RemoteAdmission::isLocalNetworkPeer;
}

void WebSocketManger::authenticateOrigin(const QHostAddress& address, QWebSocketCorsAuthenticator* authenticator)
{
    // Returning without a call leaves the authenticator at its default, which is to allow.
    if (RemoteAdmission::originMatches(authenticator->origin(), address, pagePort(address.toString())))
        return;
    m_pages->refusals().refuse(
        QStringLiteral("remote control: refused a WebSocket handshake on %1 (origin)").arg(address.toString()));
    authenticator->setAllowed(false);
}

void WebSocketManger::onRemoteConnected()
{
    for (const Listener& listener : qAsConst(m_listeners))
        takeConnection(listener);
}

void WebSocketManger::takeConnection(const Listener& listener)
{
    // Drains the queue, so one call handles all connections waiting on this listener.
    while (QWebSocket* socket = listener.server->nextPendingConnection()) {
        // The socket arrives as a child of its server. Taking it over lets a connected page
        // survive when stopServer() deletes the listener.
        socket->setParent(this);
        if (const char* reason = refusal(listener, socket)) {
            m_pages->refusals().refuse(QStringLiteral("remote control: refused %1 (%2)")
                                           .arg(socket->peerAddress().toString(), QLatin1String(reason)));
            refuseSocket(socket, QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        admit(socket);
    }
}

const char* WebSocketManger::refusal(const Listener& listener, QWebSocket* socket)
{
    const QHostAddress peer = socket->peerAddress();
    // Comes first so that every attempt counts towards the limit, including those a later check
    // turns down.
    if (!m_handshakes.admit(peer.toString()))
        return "rate";
    if (!m_peerFilter(peer))
        return "peer network";
    // Host must name the WebSocket's port, but the origin below the page's port: a page loaded
    // from 8116 that connects to 8118 sends 8118 in Host and 8116 in Origin.
    if (!RemoteAdmission::hostMatches(socket->request().rawHeader("Host"), listener.address,
                                      listener.server->serverPort()))
        return "host";
    if (!RemoteAdmission::originMatches(socket->origin(), listener.address,
                                        pagePort(listener.address.toString())))
        return "origin";
    const QString token = QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    if (!RemoteAdmission::tokenMatches(m_token, token))
        return "token";
    return nullptr;
}

void WebSocketManger::admit(QWebSocket* socket)
{
    // Both limits are needed: a message can consist of many frames, so a frame limit alone would
    // not bound its size.
    socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
    if (m_peer)
        dropPeer(m_peer);
    // The new page starts with its own command allowance, whatever the former one used up. m_peer
    // is null at this point, so a sendMessage() during onPageConnected() would return false.
    m_commands.clear();
    m_transit->onPageConnected();
    m_peer = socket;
    connect(socket, &QWebSocket::textMessageReceived, this, &WebSocketManger::onRemoteCtrl);
    connect(socket, &QWebSocket::disconnected, this, &WebSocketManger::onRemoteDisconnected);
}

void WebSocketManger::dropPeer(QWebSocket* peer)
{
    // A replaced or ended page counts as gone: nothing it still sends acts.
    peer->disconnect(this);
    if (peer == m_peer)
        m_peer = nullptr;
    // The receiver is the peer itself, so the disconnect(this) above does not affect this
    // connection. The timer covers a peer that emits no further disconnected signal, for example
    // one that has already gone.
    connect(peer, &QWebSocket::disconnected, peer, &QObject::deleteLater);
    QTimer::singleShot(kHandshakeTimeoutMs, peer, &QObject::deleteLater);
    peer->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void WebSocketManger::onRemoteCtrl(QString message)
{
    // sender() is null in a direct call, so only a signal from the current peer gets through.
    if (!m_peer || sender() != m_peer)
        return;
    // One fixed key is enough with a single peer. Counting before parsing means that ignored and
    // faulty messages use up the allowance too.
    if (!m_commands.admit(QStringLiteral("peer"))) {
        sendMessage(RemoteCommand::buildErrorReply(RemoteCommand::kErrorTooMany));
        return;
    }
    const RemoteCommand command = RemoteCommand::parse(message);
    if (command.kind() == RemoteCommand::Ignore)
        return;
    if (command.kind() == RemoteCommand::Error) {
        sendMessage(RemoteCommand::buildErrorReply(command.errorText()));
        return;
    }
    QJsonArray result;
    const bool done = m_transit->run(command, result);
    // Only GetStatus returns the collected result; other commands are answered with an empty array
    // and their code. A false from run() becomes an error reply for SetVolume alone.
    const bool status = command.code() == int(RemoteCode::GetStatus);
    if (command.code() == int(RemoteCode::SetVolume) && !done)
        sendMessage(RemoteCommand::buildErrorReply(RemoteCommand::kErrorVolume));
    else
        sendMessage(RemoteCommand::buildResultReply(status ? result : QJsonArray(), command.code()));
}

void WebSocketManger::onRemoteDisconnected()
{
    if (m_peer && sender() == m_peer)
        dropPeer(m_peer);
}

bool WebSocketManger::sendMessage(QString text)
{
    if (text.isEmpty() || !m_peer || !m_peer->isValid())
        return false;
    // sendTextMessage() returns bytes, so the comparison needs the UTF-8 size: "é" is one QChar
    // but two bytes.
    return m_peer->sendTextMessage(text) == text.toUtf8().size();
}

void WebSocketManger::NotifyUserIn(const QJsonArray& user)
{
    // The result is dropped: with no page connected the notice is lost, not queued.
    sendMessage(RemoteCommand::buildStateMessage(user, RemotePush::NotifyUserIn));
}

void WebSocketManger::NotifyUserOut(int userId)
{
    sendMessage(RemoteCommand::buildStateMessage(QJsonArray{userId}, RemotePush::NotifyUserOut));
}

void WebSocketManger::NotifyUserUpdate(const QJsonArray& user)
{
    sendMessage(RemoteCommand::buildStateMessage(user, RemotePush::NotifyUserUpdate));
}

void WebSocketManger::NotifyType118(const QJsonArray& payload)
{
    sendMessage(RemoteCommand::buildStateMessage(payload, RemotePush::NotifyType118));
}

void WebSocketManger::NotifyGuiUpdate(const QJsonArray& state)
{
    sendMessage(RemoteCommand::buildStateMessage(state, RemotePush::NotifyGuiUpdate));
}
