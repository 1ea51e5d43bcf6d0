#include "RemotePageServer.h"

#include "HttpListener.h"
#include "RemoteAdmission.h"
#include "platform/PluginLibrary.h"

#include <QCryptographicHash>
#include <QDebug>

const char RemotePageServer::kPath[] = "/ctrl.html";
const char RemotePageServer::kListenerLibrary[] = "talvohttpd";

// One served address. Its listener's thread calls respond() and
// libraryMessage(), which read only what start() fixed before serving began
// and the rate counters and refusal log, which are guarded.
struct RemotePageServer::Site final : HttpListener::Handler
{
    QHostAddress address;
    quint16 port = 0;
    QByteArray page;
    QString token;
    QByteArray csp;
    RemoteRateLimit* rate = nullptr;
    RemoteRefusalLog* refusals = nullptr;
    std::unique_ptr<HttpListener> listener;

    HttpListener::Response respond(const HttpListener::Request& request) override;
    void libraryMessage(const QString& text) override;
    HttpListener::Response refuse(const QHostAddress& peer, unsigned status, const char* text, const char* check);
};

namespace {

HttpListener::Response answer(unsigned status, const QByteArray& contentType, const QByteArray& body)
{
    HttpListener::Response response;
    response.status = status;
    response.body = body;
    response.headers = {{"Cache-Control", "no-store"},
                        {"Referrer-Policy", "no-referrer"},
                        {"X-Content-Type-Options", "nosniff"},
                        {"Content-Type", contentType}};
    return response;
}

HttpListener::Limits limits()
{
    HttpListener::Limits limits;
    limits.maxConnections = RemotePageServer::kMaxConnections;
    limits.maxConnectionsPerAddress = RemotePageServer::kMaxConnectionsPerAddress;
    limits.timeoutSeconds = RemotePageServer::kTimeoutSeconds;
    limits.memoryPerConnection = RemotePageServer::kMemoryPerConnection;
    return limits;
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

HttpListener::Response RemotePageServer::Site::refuse(const QHostAddress& peer, unsigned status, const char* text,
                                                     const char* check)
{
    // The token and the request line stay out of the log: they may carry it.
    refusals->refuse(QStringLiteral("remote control page: refused %1 (%2)").arg(peer.toString(), QLatin1String(check)));
    return answer(status, "text/plain; charset=utf-8", text);
}

HttpListener::Response RemotePageServer::Site::respond(const HttpListener::Request& request)
{
    const QHostAddress peer = request.peer();
    if (!RemoteAdmission::isLocalNetworkPeer(peer))
        return refuse(peer, 403, "Forbidden\n", "peer network");
    if (!rate->admit(peer.toString()))
        return refuse(peer, 429, "Too Many Requests\n", "rate");
    const QByteArray method = request.method();
    if (method != "GET" && method != "HEAD")
        return refuse(peer, 405, "Method Not Allowed\n", "method");
    if (request.path() != RemotePageServer::kPath)
        return refuse(peer, 404, "Not Found\n", "path");
    const QByteArray host = request.header("Host");
    if (host.isNull() || !RemoteAdmission::hostMatches(host, address, port))
        return refuse(peer, 403, "Forbidden\n", "host");
    const QByteArray token = request.queryArgument("token");
    if (token.isNull() || !RemoteAdmission::tokenMatches(this->token, QString::fromUtf8(token)))
        return refuse(peer, 403, "Forbidden\n", "token");
    HttpListener::Response response = answer(200, "text/html; charset=utf-8", page);
    response.headers += {{"Content-Security-Policy", csp}, {"X-Frame-Options", "DENY"}};
    return response;
}

// The library's own words on refused connections (limits, timeouts) may
// come as often as the refusals: they go through the same log.
void RemotePageServer::Site::libraryMessage(const QString& text)
{
    refusals->refuse(QStringLiteral("remote control page: ") + text);
}

RemotePageServer::RemotePageServer(const char* listenerLibrary)
    : m_listenerLibrary(listenerLibrary)
    , m_rate(new RemoteRateLimit(kRequestsPerWindow, kWindowMs))
    , m_refusals(new RemoteRefusalLog())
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

    QString error;
    const QString where = address.toString() + QLatin1Char(':') + QString::number(port);
    auto* create = PluginLibrary::functionOf<CreateHttpListener>(m_listenerLibrary, "createHttpListener", &error);
    if (!create) {
        qWarning().noquote() << QStringLiteral("remote control page: cannot serve on %1 without its listener: %2")
                                    .arg(where, error);
        return false;
    }
    site->listener.reset(create());
    // The port is known before the listener's thread starts reading the site.
    site->port = site->listener->bind(address, port, &error);
    if (!site->port) {
        qWarning().noquote() << QStringLiteral("remote control page: cannot listen on %1: %2").arg(where, error);
        return false;
    }
    if (!site->listener->serve(limits(), site.get(), &error)) {
        qWarning().noquote() << QStringLiteral("remote control page: cannot serve on %1: %2").arg(where, error);
        return false;
    }
    m_sites.append(site.release());
    return true;
}

void RemotePageServer::stop()
{
    for (Site* site : qAsConst(m_sites)) {
        site->listener->stop();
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
