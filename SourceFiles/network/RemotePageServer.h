#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

#include <memory>

#include "RemoteRateLimit.h"
#include "RemoteRefusalLog.h"

// Serves the one remote-control page, in-process: one HttpListener per
// address, each with its own thread, from the plugin library talvohttpd,
// which the first start() loads. Only GET and HEAD of "/ctrl.html" with the
// pairing token and the exact Host are answered with the page; there is no
// other content, no file serving, no directory listing.
// Connections are bounded in number (16, 4 per address), time (10 s) and
// memory (16 KiB each); over 10 requests per address in 10 s are refused
// until that window ends. Refusals are logged once per peer and check, then
// counted (RemoteRefusalLog). The handler threads read only what start()
// fixed, the rate counters and the refusal log, which are guarded.
class RemotePageServer
{
public:
    static constexpr int kMaxConnections = 16;
    static constexpr int kMaxConnectionsPerAddress = 4;
    static constexpr int kTimeoutSeconds = 10;
    static constexpr int kMemoryPerConnection = 16 * 1024;
    static constexpr int kRequestsPerWindow = 10;
    static constexpr int kWindowMs = 10000;
    static const char kPath[];
    static const char kListenerLibrary[];

    // `listenerLibrary` names the plugin that makes the listeners.
    explicit RemotePageServer(const char* listenerLibrary = kListenerLibrary);
    ~RemotePageServer();
    RemotePageServer(const RemotePageServer&) = delete;
    RemotePageServer& operator=(const RemotePageServer&) = delete;

    // Serves `page` on address:port (0 picks a free port) to requests that
    // carry `token`; the page may open a WebSocket only to address:socketPort.
    // False, with the reason logged, when the address cannot be bound or the
    // listener's plugin cannot be loaded. An address already served keeps
    // its listener.
    bool start(const QHostAddress& address, quint16 port, const QByteArray& page, const QString& token,
               quint16 socketPort);
    // Ends every listener; returns once their threads have ended.
    void stop();
    bool isServing(const QHostAddress& address) const;
    bool isRunning() const { return !m_sites.isEmpty(); }
    // The port an address is served on; 0 when it is not.
    quint16 port(const QHostAddress& address) const;
    // Where refusals are logged, the page's and those of its WebSocket.
    RemoteRefusalLog& refusals() { return *m_refusals; }

    // The Content-Security-Policy the page is sent with: the page's own
    // inline script and style (by their digests) and its one WebSocket.
    static QByteArray contentSecurityPolicy(const QByteArray& page, const QString& socketOrigin);

    struct Site;

private:
    const char* m_listenerLibrary;
    QList<Site*> m_sites;
    std::unique_ptr<RemoteRateLimit> m_rate;
    std::unique_ptr<RemoteRefusalLog> m_refusals;
};
