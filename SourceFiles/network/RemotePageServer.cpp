#include "RemotePageServer.h"

#include "RemoteAdmission.h"

#include <QCryptographicHash>
#include <QDebug>

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

const char RemotePageServer::kPath[] = "/ctrl.html";

// What one listener's thread reads. Everything but the rate counters is
// fixed before the thread starts and unchanged until it has ended.
struct RemotePageServer::Site
{
    QHostAddress address;
    quint16 port = 0;
    QByteArray page;
    QString token;
    QByteArray csp;
    RemoteRateLimit* rate = nullptr;
    RemoteRefusalLog* refusals = nullptr;
    MHD_Daemon* daemon = nullptr;
};

namespace {

QHostAddress clientAddress(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return QHostAddress();
    return QHostAddress(info->client_addr);
}

void addCommonHeaders(MHD_Response* response)
{
    MHD_add_response_header(response, "Cache-Control", "no-store");
    MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
}

MHD_Result answer(MHD_Connection* connection, unsigned status, const char* text)
{
    MHD_Response* response = MHD_create_response_from_buffer(std::strlen(text), const_cast<char*>(text),
                                                             MHD_RESPMEM_PERSISTENT);
    if (!response)
        return MHD_NO;
    addCommonHeaders(response);
    MHD_add_response_header(response, "Content-Type", "text/plain; charset=utf-8");
    const MHD_Result result = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return result;
}

MHD_Result refuse(const RemotePageServer::Site& site, MHD_Connection* connection, const QHostAddress& peer,
                  unsigned status, const char* text, const char* check)
{
    // The token and the request line stay out of the log: they may carry it.
    site.refusals->refuse(QStringLiteral("remote control page: refused %1 (%2)")
                              .arg(peer.toString(), QLatin1String(check)));
    return answer(connection, status, text);
}

MHD_Result servePage(MHD_Connection* connection, const RemotePageServer::Site& site)
{
    MHD_Response* response = MHD_create_response_from_buffer(size_t(site.page.size()),
                                                             const_cast<char*>(site.page.constData()),
                                                             MHD_RESPMEM_PERSISTENT);
    if (!response)
        return MHD_NO;
    addCommonHeaders(response);
    MHD_add_response_header(response, "Content-Type", "text/html; charset=utf-8");
    MHD_add_response_header(response, "Content-Security-Policy", site.csp.constData());
    MHD_add_response_header(response, "X-Frame-Options", "DENY");
    const MHD_Result result = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    return result;
}

MHD_Result handleRequest(void* context, MHD_Connection* connection, const char* url, const char* method,
                         const char*, const char*, size_t* uploadSize, void** requestState)
{
    const auto& site = *static_cast<const RemotePageServer::Site*>(context);
    // The first call of a request only announces it; answering then would
    // leave an uploaded body unread, so every request is answered on the
    // first call and its body, if any, is dropped with the connection.
    if (!*requestState) {
        static int marker;
        *requestState = &marker;
    }
    *uploadSize = 0;
    const QHostAddress peer = clientAddress(connection);
    if (!RemoteAdmission::isLocalNetworkPeer(peer))
        return refuse(site, connection, peer, MHD_HTTP_FORBIDDEN, "Forbidden\n", "peer network");
    if (!site.rate->admit(peer.toString()))
        return refuse(site, connection, peer, MHD_HTTP_TOO_MANY_REQUESTS, "Too Many Requests\n", "rate");
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0)
        return refuse(site, connection, peer, MHD_HTTP_METHOD_NOT_ALLOWED, "Method Not Allowed\n", "method");
    if (std::strcmp(url, RemotePageServer::kPath) != 0)
        return refuse(site, connection, peer, MHD_HTTP_NOT_FOUND, "Not Found\n", "path");
    const char* host = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST);
    if (!host || !RemoteAdmission::hostMatches(QByteArray(host), site.address, site.port))
        return refuse(site, connection, peer, MHD_HTTP_FORBIDDEN, "Forbidden\n", "host");
    const char* token = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "token");
    if (!token || !RemoteAdmission::tokenMatches(site.token, QString::fromUtf8(token)))
        return refuse(site, connection, peer, MHD_HTTP_FORBIDDEN, "Forbidden\n", "token");
    return servePage(connection, site);
}

// The library's own words on refused connections (limits, timeouts) may
// come as often as the refusals: they go through the same log.
void logLibraryMessage(void* refusals, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, arguments);
    QString line = QStringLiteral("remote control page: ") + QString::fromLocal8Bit(text);
    while (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    static_cast<RemoteRefusalLog*>(refusals)->refuse(line);
}

// A listening IPv4 socket on address:port; -1 on failure.
int listeningSocket(const QHostAddress& address, quint16 port, quint16* boundPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in bound {};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    bound.sin_addr.s_addr = htonl(address.toIPv4Address());
    socklen_t length = sizeof(bound);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0
        || ::listen(fd, RemotePageServer::kMaxConnections) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *boundPort = ntohs(bound.sin_port);
    return fd;
}

QByteArray digestSource(const QByteArray& page, const QByteArray& tag)
{
    const QByteArray open = '<' + tag + '>';
    const QByteArray close = "</" + tag + '>';
    const int start = page.indexOf(open);
    const int end = start < 0 ? -1 : page.indexOf(close, start + open.size());
    if (end < 0)
        return QByteArray();
    const QByteArray body = page.mid(start + open.size(), end - start - open.size());
    return " 'sha256-" + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toBase64() + '\'';
}

} // namespace

QByteArray RemotePageServer::contentSecurityPolicy(const QByteArray& page, const QString& socketOrigin)
{
    // Browsers that know digests ignore 'unsafe-inline' next to them; the
    // older ones that do not still run the page.
    return "default-src 'none'; script-src 'unsafe-inline'" + digestSource(page, "script")
           + "; style-src 'unsafe-inline'" + digestSource(page, "style") + "; connect-src "
           + socketOrigin.toLatin1() + "; img-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

RemotePageServer::RemotePageServer()
    : m_rate(new RemoteRateLimit(kRequestsPerWindow, kWindowMs)), m_refusals(new RemoteRefusalLog())
{
}

RemotePageServer::~RemotePageServer()
{
    stop();
}

bool RemotePageServer::start(const QHostAddress& address, quint16 port, const QByteArray& page, const QString& token,
                             quint16 socketPort)
{
    if (isServing(address))
        return true;
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    auto site = std::make_unique<Site>();
    site->address = address;
    site->page = page;
    site->token = token;
    site->csp = contentSecurityPolicy(page, QStringLiteral("ws://%1:%2").arg(address.toString()).arg(socketPort));
    site->rate = m_rate.get();
    site->refusals = m_refusals.get();

    // The socket is bound here, so its port is known before the listener's
    // thread starts reading the site.
    const int socketFd = listeningSocket(address, port, &site->port);
    if (socketFd < 0) {
        qWarning("remote control page: cannot listen on %s:%u", qPrintable(address.toString()), unsigned(port));
        return false;
    }
    site->daemon = MHD_start_daemon(
        MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG, site->port, nullptr, nullptr, &handleRequest, site.get(),
        MHD_OPTION_EXTERNAL_LOGGER, &logLibraryMessage, m_refusals.get(), MHD_OPTION_LISTEN_SOCKET, socketFd,
        MHD_OPTION_CONNECTION_LIMIT, unsigned(kMaxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        unsigned(kMaxConnectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT, unsigned(kTimeoutSeconds),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(kMemoryPerConnection), MHD_OPTION_END);
    if (!site->daemon) {
        ::close(socketFd);
        qWarning("remote control page: cannot serve on %s:%u", qPrintable(address.toString()), unsigned(port));
        return false;
    }
    m_sites.append(site.release());
    return true;
}

void RemotePageServer::stop()
{
    for (Site* site : qAsConst(m_sites)) {
        MHD_stop_daemon(site->daemon);
        delete site;
    }
    m_sites.clear();
    m_rate->clear();
}

bool RemotePageServer::isServing(const QHostAddress& address) const
{
    return port(address) != 0;
}

quint16 RemotePageServer::port(const QHostAddress& address) const
{
    for (const Site* site : m_sites) {
        if (site->address == address)
            return site->port;
    }
    return 0;
}
