#pragma once

#include "HttpListener.h"

struct MHD_Daemon;

// HttpListener on GNU libmicrohttpd: one daemon with its own thread on one
// bound socket, within the given connection, time and memory limits. Built
// into the plugin library talvohttpd only.
class MicroHttpdListener : public HttpListener
{
public:
    MicroHttpdListener() = default;
    ~MicroHttpdListener() override;
    MicroHttpdListener(const MicroHttpdListener&) = delete;
    MicroHttpdListener& operator=(const MicroHttpdListener&) = delete;

    quint16 bind(const QHostAddress& address, quint16 port, QString* error) override;
    bool serve(const Limits& limits, Handler* handler, QString* error) override;
    void stop() override;

private:
    int m_socket = -1;
    quint16 m_port = 0;
    MHD_Daemon* m_daemon = nullptr;
};
