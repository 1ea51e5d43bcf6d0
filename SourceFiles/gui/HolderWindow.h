#pragma once

#include <QPointer>
#include <QWidget>

class QScreen;

// A top-level window that holds one widget, filling it, so that the widget
// can be shown apart from its window without becoming a top-level window
// itself. That matters for a widget with native windows in it (video tiles,
// whose render windows the engine draws into by their X id): a top-level
// window's X window is the window manager's to frame, unmap and reparent,
// and once the widget goes back into a window the manager may still do that
// to it, late, taking it out of the window it went into. Moving a child
// between parents keeps its native windows and involves no window manager.
class HolderWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HolderWindow(Qt::WindowFlags flags);

    // Takes content in and shows it; the window itself is left to the
    // caller to place and show.
    void hold(QWidget* content);
    // True while content is the widget held.
    bool holds(const QWidget* content) const;
    // Gives content to home, where it is hidden until shown there, and
    // hides the window; nothing when the window does not hold content.
    void release(QWidget* content, QWidget* home);
    // Places the window over the whole screen, which stays the window's
    // own: Qt takes a window's screen from the last place it heard of, and
    // under a window manager that can be the place of the frame while the
    // manager was still framing the window, on another screen.
    void fillScreen(QScreen* screen);
    // The screen filled last; null before, or once that screen went.
    QScreen* filledScreen() const;

private:
    QPointer<QScreen> m_screen;
};
