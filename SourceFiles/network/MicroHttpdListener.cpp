/*
 * Serves HTTP through a libmicrohttpd daemon that runs on a socket this code opens itself. The
 * order is bind(), serve(), stop(): bind() fixes the port, serve() hands the socket and the
 * handler to the daemon, and stop() releases whichever of the two exists. For each request the
 * daemon's thread calls handleRequest(), which wraps the connection, asks the handler for a
 * response and queues it. The handler has to outlive the daemon, which keeps a bare pointer to it.
 */
#include "MicroHttpdListener.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// What the handler reads of one request, straight from the connection.
class ConnectionRequest : public HttpListener::Request
{
public:
    // Keeps the pointers without copying the texts, so the object must not outlive the callback
    // that creates it.
    ConnectionRequest(MHD_Connection* connection, const char* method, const char* url)
        : m_connection(connection), m_method(method), m_url(url)
    {
    }

    QHostAddress peer() const override
    {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(m_connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        if (!info || !info->client_addr)
            return QHostAddress();
        return QHostAddress(info->client_addr);
    }
    QByteArray method() const override { return QByteArray(m_method); }
    QByteArray path() const override { return QByteArray(m_url); }
    QByteArray header(const char* name) const override { return value(MHD_HEADER_KIND, name); }
    QByteArray queryArgument(const char* name) const override { return value(MHD_GET_ARGUMENT_KIND, name); }

private:
    QByteArray value(MHD_ValueKind kind, const char* name) const
    {
        const char* text = MHD_lookup_connection_value(m_connection, kind, name);
        // A header that is present but empty gives an empty array that is not null, which keeps it
        // apart from a missing one.
        return text ? QByteArray(text) : QByteArray();
    }

    MHD_Connection* m_connection;
    const char* m_method;
    const char* m_url;
};

// Runs on the daemon's thread, with the handler given to serve() as context. Returning MHD_NO
// makes the library close the connection without an answer.
MHD_Result handleRequest(void* context, MHD_Connection* connection, const char* url, const char* method,
                         const char*, const char*, size_t* uploadSize, void** requestState)
{
    // The first call of a request only announces it; answering then would
    // leave an uploaded body unread, so every request is answered on the
    // first call and its body, if any, is dropped with the connection.
    if (!*requestState) {
        static int marker;
        *requestState = &marker;
    }
    *uploadSize = 0;
    auto* handler = static_cast<HttpListener::Handler*>(context);
    const HttpListener::Response answer = handler->respond(ConnectionRequest(connection, method, url));
    // The library sends the body after this function has returned, when the local answer is
    // already gone, so it needs a copy of its own.
    MHD_Response* response = MHD_create_response_from_buffer(size_t(answer.body.size()),
                                                             const_cast<char*>(answer.body.constData()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response)
        return MHD_NO;
    for (const auto& header : answer.headers)
        MHD_add_response_header(response, header.first.constData(), header.second.constData());
    const MHD_Result result = MHD_queue_response(connection, answer.status, response);
    // Queueing takes a reference of its own. This drops only the one from creation, which would
    // leak otherwise.
    MHD_destroy_response(response);
    return result;
}

// Messages longer than 511 bytes are cut to fit the buffer.
void logLibraryMessage(void* context, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, arguments);
    QString line = QString::fromLocal8Bit(text);
    while (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    static_cast<HttpListener::Handler*>(context)->libraryMessage(line);
}

// Reads errno, so it has to be called right after the failed call, before a cleanup such as
// close() can change the value.
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

MicroHttpdListener::~MicroHttpdListener()
{
    stop();
}

quint16 MicroHttpdListener::bind(const QHostAddress& address, quint16 port, QString* error)
{
    // Drops an earlier socket or daemon first, so binding again moves the listener instead of
    // leaking the old socket.
    stop();
    if (address.protocol() != QAbstractSocket::IPv4Protocol) {
        *error = QStringLiteral("not an IPv4 address");
        return 0;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = systemError("socket");
        return 0;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in bound {};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    bound.sin_addr.s_addr = htonl(address.toIPv4Address());
    socklen_t length = sizeof(bound);
    // getsockname() writes the real address back into bound. With port 0 this is the only way to
    // learn which port the system picked.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        *error = systemError("bind");
        ::close(fd);
        return 0;
    }
    // The members are set only after everything has succeeded, so a failed bind() leaves the
    // listener unbound.
    m_socket = fd;
    m_port = ntohs(bound.sin_port);
    return m_port;
}

bool MicroHttpdListener::serve(const Limits& limits, Handler* handler, QString* error)
{
    if (m_socket < 0 || m_daemon) {
        *error = m_daemon ? QStringLiteral("already serving") : QStringLiteral("not bound");
        return false;
    }
    if (::listen(m_socket, limits.maxConnections) != 0) {
        *error = systemError("listen");
        return false;
    }
    // The option list is variadic and the library reads each value by a fixed type, so the casts
    // to unsigned and size_t are needed. The logger comes first so that it is in place while the
    // later options are processed. As a socket is passed, the port argument opens nothing.
    m_daemon = MHD_start_daemon(
        MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG, m_port, nullptr, nullptr, &handleRequest, handler,
        MHD_OPTION_EXTERNAL_LOGGER, &logLibraryMessage, handler, MHD_OPTION_LISTEN_SOCKET, m_socket,
        MHD_OPTION_CONNECTION_LIMIT, unsigned(limits.maxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        unsigned(limits.maxConnectionsPerAddress), MHD_OPTION_CONNECTION_TIMEOUT, unsigned(limits.timeoutSeconds),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(limits.memoryPerConnection), MHD_OPTION_END);
    if (!m_daemon) {
        *error = QStringLiteral("libmicrohttpd did not start");
        return false;
    }
    return true;
}

void MicroHttpdListener::stop()
{
    // The daemon closes the socket it was given.
    if (m_daemon)
        MHD_stop_daemon(m_daemon);
    else if (m_socket >= 0)
        ::close(m_socket);
    // Resetting the members makes a second call do nothing, which matters because the destructor
    // calls stop() again.
    m_daemon = nullptr;
    m_socket = -1;
    m_port = 0;
}

// C linkage keeps the name unmangled, so it can be looked up by that name in the loaded library.
extern "C" Q_DECL_EXPORT HttpListener* createHttpListener()
{
    return new MicroHttpdListener();
}
