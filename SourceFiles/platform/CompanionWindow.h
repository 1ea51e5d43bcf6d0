#pragma once

#include <QString>

#include <functional>

// The companion program's top-level window, found by its title, and the
// numbered messages the meeting window sends it. On X11 a message travels as
// a client message (type "_TALVO_COMPANION_MESSAGE", data: message, wParam,
// lParam) to the window whose name equals the title.
namespace CompanionWindow {

constexpr unsigned kPresenceComplete = 10000;
constexpr unsigned kUserIn = 10001;
constexpr unsigned kUserOut = 10002;
constexpr unsigned kMeetingId = 10003;

// Delivers one message; false when no window has that title.
using Sender = std::function<bool(const QString& title, unsigned message, long wParam, long lParam)>;

// Replaces the delivery (tests record the calls); an empty sender restores
// the platform's own.
void setSender(Sender sender);

bool send(const QString& title, unsigned message, long wParam, long lParam);

} // namespace CompanionWindow
