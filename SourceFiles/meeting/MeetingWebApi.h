#pragma once

#include <functional>

class WebApiClient;

// Where the meeting window and its panels reach the web API client. They talk
// to it only through its request and result signals, so the client behind
// this seam can be swapped (tests put a recorder there).
namespace MeetingWebApi {

// The client whose signals the window and panels connect to and emit: the
// process-wide HttpRequestMgr unless a provider was set. Never null: a
// provider hands out a client of its own.
WebApiClient* instance();
// Ends the client (the main window's destructor).
void destroyInstance();

// Empty functions restore the process-wide client.
void setProvider(std::function<WebApiClient*()> getInstance, std::function<void()> destroy);

} // namespace MeetingWebApi
