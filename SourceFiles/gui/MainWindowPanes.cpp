#include "MainWindowPanes.h"

#include <utility>

namespace {

// WIRE-UP (main window): the main meeting window and its accessor are not on
// this branch yet. Once `getMainWindow()` (AppAccessors.h) and IxoMeeting.h
// are, this becomes
//     IxoMeeting* w = getMainWindow();
//     if (!w)
//         return {};
//     return {w, w->getVideoAreaWidget(), w->getAVControlWidget(), w->getMenuArea()};
MainWindowPanes panesOfMainWindow()
{
    return {};
}

std::function<MainWindowPanes()>& source()
{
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
