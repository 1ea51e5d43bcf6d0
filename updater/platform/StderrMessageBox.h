#pragma once

#include "MessageBox.h"

namespace updater {

// Message boxes on standard error. The retry question is asked on the
// terminal when there is one; without a terminal nobody can answer, so it
// cancels rather than retrying forever.
class StderrMessageBox : public MessageBox
{
public:
    void showError(const std::string& title, const std::string& text) override;
    BoxAnswer askRetryCancel(const std::string& title, const std::string& text) override;
};

} // namespace updater
