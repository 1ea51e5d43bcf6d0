/*
 * Words a numbered system error for the user: showErrorBox() puts the text composed by
 * errorBoxText() into the message box it is given, under the shared title.
 */
#include "ErrorBox.h"

#include "platform/MessageBox.h"
#include "platform/SystemErrorText.h"

namespace updater {

const char* const kErrorBoxTitle = "Update error!";

std::string errorBoxText(const std::string& text, int code)
{
    std::string message = systemErrorText(code);
    if (message.empty())
        message = "(Unknown error)";
    return text + ", error code: " + std::to_string(code) + "\nError message: " + message;
}

void showErrorBox(MessageBox& box, const std::string& text, int code)
{
    box.showError(kErrorBoxTitle, errorBoxText(text, code));
}

} // namespace updater
