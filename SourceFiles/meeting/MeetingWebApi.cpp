#include "MeetingWebApi.h"

#include "network/HttpRequestMgr.h"

namespace {

std::function<QObject*()>& getter()
{
    static std::function<QObject*()> g;
    return g;
}

std::function<void()>& destroyer()
{
    static std::function<void()> d;
    return d;
}

} // namespace

namespace MeetingWebApi {

QObject* instance()
{
    return getter() ? getter()() : HttpRequestMgr::getInstance();
}

void destroyInstance()
{
    if (destroyer())
        destroyer()();
    else
        HttpRequestMgr::destroyInstance();
}

void setProvider(std::function<QObject*()> getInstance, std::function<void()> destroy)
{
    getter() = std::move(getInstance);
    destroyer() = std::move(destroy);
}

bool request(const char* signal)
{
    QObject* api = instance();
    // A signal invoked directly is emitted in this thread; the client's
    // own connections carry it into its worker thread.
    return api && QMetaObject::invokeMethod(api, signal, Qt::DirectConnection);
}

bool request(const char* signal, QGenericArgument a0, QGenericArgument a1, QGenericArgument a2)
{
    QObject* api = instance();
    return api && QMetaObject::invokeMethod(api, signal, Qt::DirectConnection, a0, a1, a2);
}

} // namespace MeetingWebApi
