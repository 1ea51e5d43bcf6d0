#pragma once

#include <string>

namespace updater {

enum class BoxAnswer { Ok, Retry, Cancel };

// The updater's only user interaction: an error notice and the copy's
// retry question. Injected so that runs without a user can be scripted.
class MessageBox
{
public:
    virtual ~MessageBox() = default;
    // Error icon, OK button only; returns when the user has closed it.
    virtual void showError(const std::string& title, const std::string& text) = 0;
    // Error icon, Retry and Cancel buttons.
    virtual BoxAnswer askRetryCancel(const std::string& title, const std::string& text) = 0;
};

} // namespace updater
