/*
 * Orders top-level windows by raising them in two passes, and links a pop-up to its main window
 * through their native window handles.
 */
#include "PopUpStacking.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

void PopUpStacking::raiseAbove(QWidget* window)
{
    if (!window)
        return;
    const QWindow* handle = window->windowHandle();
    QList<QWidget*> modal;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || !top->isWindow())
            continue;
        // A modal window blocks the window under it: it goes last, so it
        // ends up on top of everything else raised here.
        if (top->isModal()) {
            modal << top;
            continue;
        }
        const bool onTop = top->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Without the check on handle, a main window with no native window would match every
        // window that has no transient parent.
        const bool transient = handle && top->windowHandle() && top->windowHandle()->transientParent() == handle;
        if (onTop || transient)
            top->raise();
    }
    for (QWidget* top : modal)
        top->raise();
}

void PopUpStacking::makeTransientFor(QWidget* popUp, QWidget* window)
{
    if (!popUp || !window || !popUp->isWindow())
        return;
    QWidget* top = window->window();
    // Asking for winId makes Qt create the native window, and with it the handle that the link
    // needs.
    if (!top->windowHandle())
        top->winId();
    if (!popUp->windowHandle())
        popUp->winId();
    // A window inside popUp has popUp as its top-level window, which must not become its own
    // parent.
    if (popUp->windowHandle() && top->windowHandle() && top != popUp)
        popUp->windowHandle()->setTransientParent(top->windowHandle());
}
