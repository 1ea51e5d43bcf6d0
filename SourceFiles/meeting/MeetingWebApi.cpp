/*
 * Hands out the web API client through two replaceable functions kept in static storage, falling
 * back to HttpRequestMgr for whichever of the two is empty.
 */
#include "MeetingWebApi.h"

#include "network/HttpRequestMgr.h"

namespace {

// A function-local static is built on first call, so a caller running during static initialisation
// still finds it ready.
std::function<WebApiClient*()>& getter()
{
    static std::function<WebApiClient*()> g;
    return g;
}

std::function<void()>& destroyer()
{
    static std::function<void()> d;
    return d;
}

} // namespace

namespace MeetingWebApi {

WebApiClient* instance()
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

void setProvider(std::function<WebApiClient*()> getInstance, std::function<void()> destroy)
{
    getter() = std::move(getInstance);
    destroyer() = std::move(destroy);
}

} // namespace MeetingWebApi
