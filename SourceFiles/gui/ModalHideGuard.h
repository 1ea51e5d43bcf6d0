#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Held while a modal window is hidden. After hiding a modal window, Qt's X
// plugin walks down from the root window to the window under the pointer, to
// send an enter event there. The pointer is over the hidden window's own frame,
// which the window manager destroys once it sees the window go, so that walk
// asks the X server about a window that may be gone and Qt logs an X error.
// Qt takes the window off its modal list (and unblocks the others) before the
// X window is unmapped; the guard makes the window non-modal from that moment,
// so the walk is skipped, and gives it its modality back when it is released.
// A guard of no window does nothing.
class ModalHideGuard : public QObject
{
public:
    explicit ModalHideGuard(QWindow* window);
    // The window that setVisible(visible) on the widget would hide while
    // modal, or none.
    static QWindow* hidingModal(QWidget* widget, bool visible);
    ~ModalHideGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    Qt::WindowModality m_modality;
};
