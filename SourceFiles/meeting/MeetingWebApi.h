#pragma once

#include <QObject>

#include <functional>

// Where the meeting window reaches the web API client. The window talks to it
// only through its request and result signals, by name, so the client behind
// this seam can be swapped (tests put a recorder there).
namespace MeetingWebApi {

// The client object whose signals the window connects to and emits: the
// process-wide HttpRequestMgr unless a provider was set.
QObject* instance();
// Ends the client (the main window's destructor).
void destroyInstance();

// Empty functions restore the process-wide client.
void setProvider(std::function<QObject*()> getInstance, std::function<void()> destroy);

// Emits the client's request signal of that name (no arguments or the given
// ones); nothing happens without a client.
bool request(const char* signal);
bool request(const char* signal, QGenericArgument a0, QGenericArgument a1 = QGenericArgument(),
             QGenericArgument a2 = QGenericArgument());

} // namespace MeetingWebApi
