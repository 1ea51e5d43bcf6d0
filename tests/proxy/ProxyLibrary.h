#pragma once

#include <QLibrary>
#include <QStringList>

class CClient;

// libproxy.so loaded from the program folder by absolute path, as the client
// loads it, with its test hooks resolved.
class ProxyLibrary
{
public:
    bool load();
    QString error() const { return m_library.errorString(); }

    CClient* newClient() { return m_getClient(); }
    void deleteClients() { m_delClient(); }
    QStringList callLog(CClient* client);
    void clearCallLog(CClient* client) { m_clearLog(client); }
    int plugCamera(CClient* client, int index, const char* name) { return m_plug(client, index, name); }
    int unplugCamera(CClient* client, int index) { return m_unplug(client, index); }

private:
    QLibrary m_library;
    CClient* (*m_getClient)() = nullptr;
    void (*m_delClient)() = nullptr;
    int (*m_callLog)(CClient*, char*, int) = nullptr;
    void (*m_clearLog)(CClient*) = nullptr;
    int (*m_plug)(CClient*, int, const char*) = nullptr;
    int (*m_unplug)(CClient*, int) = nullptr;
};
