#pragma once

class QWidget;

// Keeps the windows that belong above a main window above it after the main
// window raised itself. A window manager does this for windows that ask to
// stay on top or are transient for the main window; without one the X
// server only knows the order in which windows were raised.
class PopUpStacking
{
public:
    // Raises every other visible top-level window that asks to stay on top
    // or is transient for window, then every visible modal window above
    // those.
    static void raiseAbove(QWidget* window);
    // Makes popUp, a top-level window, transient for window's top-level
    // window, so a window manager keeps it above that window.
    static void makeTransientFor(QWidget* popUp, QWidget* window);
};
