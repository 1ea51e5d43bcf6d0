#pragma once

#include <string>

namespace updater {

class MessageBox;

extern const char* const kErrorBoxTitle;

// "<text>, error code: <code>\nError message: <system text>", with
// "(Unknown error)" when the system has no text for the code.
std::string errorBoxText(const std::string& text, int code);

// Shows a failed system call to the user; returns when the box is closed.
void showErrorBox(MessageBox& box, const std::string& text, int code);

} // namespace updater
