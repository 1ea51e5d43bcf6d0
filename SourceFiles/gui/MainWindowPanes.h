#pragma once

#include <functional>

class QWidget;

// The parts of the main meeting window that the toolkit's widgets reach into:
// the window itself and the panes of its right-hand column. Each is null
// while the window, or its panes, do not exist yet.
struct MainWindowPanes
{
    QWidget* window = nullptr;
    QWidget* videoArea = nullptr;
    QWidget* avControl = nullptr;
    QWidget* menuArea = nullptr;
};

// The main window's panes as they are now.
MainWindowPanes mainWindowPanes();

// Replaces where the panes come from, so that the widgets can be driven
// without a running meeting; an empty function restores the main window.
void setMainWindowPanesSource(std::function<MainWindowPanes()> source);
