/*
 * Creates engines for the client and keeps the set of those alive, so that the test functions can
 * check a pointer before using it. GetClient adds to the set and DelClient empties it. The
 * functions in between hold g_lock from the lookup to the end of their work, which keeps DelClient
 * from freeing an engine in use.
 */
#include "ProxyExports.h"

#include <mutex>
#include <QSet>
#include <cstring>

#include "ProxyEngine.h"

namespace {

std::mutex g_lock;
QSet<ProxyEngine*> g_engines;

// Call with g_lock held. The pointer is only compared with the set and not followed, so null or an
// engine already released gives null.
ProxyEngine* known(CClient* client)
{
    auto* engine = static_cast<ProxyEngine*>(client);
    return g_engines.contains(engine) ? engine : nullptr;
}

} // namespace

CClient* GetClient()
{
    auto* engine = new ProxyEngine;
    std::lock_guard<std::mutex> locker(g_lock);
    g_engines.insert(engine);
    return engine;
}

void DelClient()
{
    QSet<ProxyEngine*> engines;
    {
        std::lock_guard<std::mutex> locker(g_lock);
        engines.swap(g_engines);
    }
    // Deleted after the lock is released, so that a slow engine shutdown does not block the other
    // exports. The set is already empty by then, and lookups no longer find these engines.
    qDeleteAll(engines);
}

int ProxyCallLog(CClient* client, char* buffer, int size)
{
    std::lock_guard<std::mutex> locker(g_lock);
    ProxyEngine* engine = known(client);
    if (!engine)
        return -1;
    const QByteArray text = engine->callLog().entries().join(QLatin1Char('\n')).toUtf8();
    if (buffer && size > 0) {
        // Leaves one byte for the terminator: with size 10 and a log of 25 bytes, 9 bytes and a
        // zero are written and 25 is returned.
        const int n = qMin(size - 1, text.size());
        std::memcpy(buffer, text.constData(), static_cast<size_t>(n));
        buffer[n] = '\0';
    }
    return text.size();
}

void ProxyClearCallLog(CClient* client)
{
    std::lock_guard<std::mutex> locker(g_lock);
    if (ProxyEngine* engine = known(client))
        engine->callLog().clear();
}

int ProxyPlugCamera(CClient* client, int index, const char* name)
{
    std::lock_guard<std::mutex> locker(g_lock);
    ProxyEngine* engine = known(client);
    return engine ? engine->plugCamera(index, QString::fromUtf8(name ? name : "")) : -1;
}

int ProxyUnplugCamera(CClient* client, int index)
{
    std::lock_guard<std::mutex> locker(g_lock);
    ProxyEngine* engine = known(client);
    return engine ? engine->unplugCamera(index) : -1;
}
