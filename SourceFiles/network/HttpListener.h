#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// An HTTP listener on one address with a thread of its own, which hands
// every request to a handler its owner supplies and sends what that returns.
// It decides nothing about requests itself. The implementation lives in the
// plugin library "talvohttpd" (GNU libmicrohttpd), loaded when the first
// listener is made, so the client does not load that library before it
// serves anything; the plugin's `createHttpListener` makes one.
class HttpListener
{
public:
    struct Limits
    {
        int maxConnections = 0;
        int maxConnectionsPerAddress = 0;
        int timeoutSeconds = 0;
        int memoryPerConnection = 0;
    };

    // One request, readable during the handler's call only.
    class Request
    {
    public:
        virtual QHostAddress peer() const = 0;
        virtual QByteArray method() const = 0;
        // The path with its escapes decoded, without the query.
        virtual QByteArray path() const = 0;
        // Null when the request has no such header (any case) or argument.
        virtual QByteArray header(const char* name) const = 0;
        virtual QByteArray queryArgument(const char* name) const = 0;

    protected:
        ~Request() = default;
    };

    struct Response
    {
        unsigned status = 0;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // left out of the answer to HEAD
    };

    // Called on the listener's thread, from serve() until stop() returns.
    class Handler
    {
    public:
        virtual Response respond(const Request& request) = 0;
        // What the HTTP library itself reports: refused connections,
        // timeouts, errors. One line, without its line break.
        virtual void libraryMessage(const QString& text) = 0;

    protected:
        ~Handler() = default;
    };

    virtual ~HttpListener() = default;

    // Binds and listens on address:port (0 picks a free port), serving
    // nothing yet, so the bound port is known before any request is handled.
    // The bound port, or 0 with the reason in *error.
    virtual quint16 bind(const QHostAddress& address, quint16 port, QString* error) = 0;
    // Starts the thread that serves the bound socket; false with the reason
    // in *error.
    virtual bool serve(const Limits& limits, Handler* handler, QString* error) = 0;
    // Ends the thread and closes the socket; returns once the handler is no
    // longer called. The destructor does the same.
    virtual void stop() = 0;
};

// The plugin's factory; the caller owns what it returns.
using CreateHttpListener = HttpListener*();
