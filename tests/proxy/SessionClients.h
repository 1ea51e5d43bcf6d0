#pragma once

#include <memory>
#include <vector>

#include "CMeetingSession.h"
#include "ProxyLibrary.h"

// Meeting sessions (the client's CMeetingSession) on engine objects of the
// loaded stand-in engine, as many as a test needs, released together. A
// Client has the members engine, session and sink (its CMeetingEvent).
template <typename Client>
class SessionClients
{
public:
    explicit SessionClients(ProxyLibrary& proxy) : m_proxy(proxy) {}

    Client* add()
    {
        m_clients.push_back(std::make_unique<Client>());
        Client* c = m_clients.back().get();
        c->engine = m_proxy.newClient();
        c->session = std::make_unique<CMeetingSession>(c->engine);
        c->session->SetEventSink(&c->sink);
        return c;
    }

    // The engines stop (and stop calling their listeners) before the
    // sessions go; a session never touches its engine when it is destroyed.
    void clear()
    {
        m_proxy.deleteClients();
        m_clients.clear();
    }

    const std::vector<std::unique_ptr<Client>>& all() const { return m_clients; }

private:
    ProxyLibrary& m_proxy;
    std::vector<std::unique_ptr<Client>> m_clients;
};
