/*
 * Hands out the main window's panes, read afresh at each call, from the installed source function
 * if there is one and otherwise from the meeting window.
 */
#include "MainWindowPanes.h"

#include "AppAccessors.h"
#include "meeting/IxoMeeting.h"

#include <utility>

namespace {

MainWindowPanes panesOfMainWindow()
{
    IxoMeeting* window = getMainWindow();
    if (!window)
        return {};
    return {window, window->getVideoAreaWidget(), window->getAVControlWidget(),
            window->getMenuArea()};
}

std::function<MainWindowPanes()>& source()
{
    // Built on first use, so no start-up order matters.
    static std::function<MainWindowPanes()> s;
    return s;
}

} // namespace

MainWindowPanes mainWindowPanes()
{
    return source() ? source()() : panesOfMainWindow();
}

void setMainWindowPanesSource(std::function<MainWindowPanes()> source_)
{
    source() = std::move(source_);
}
