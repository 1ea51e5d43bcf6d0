/*
 * Filters the whole application's events while a window is being hidden, because the signal to
 * act, another window being unblocked, is not sent to the guarded window itself. The modality
 * saved at construction comes back in the destructor.
 */
#include "ModalHideGuard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

ModalHideGuard::ModalHideGuard(QWindow* window)
    : m_window(window), m_modality(window ? window->modality() : Qt::NonModal)
{
    if (window)
        qApp->installEventFilter(this);
}

ModalHideGuard::~ModalHideGuard()
{
    qApp->removeEventFilter(this);
    // Null if the window was destroyed while the guard was held.
    if (m_window)
        m_window->setModality(m_modality);
}

bool ModalHideGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this only after the hidden window has left its modal list.
    if (event->type() == QEvent::WindowUnblocked && m_window && watched != m_window)
        m_window->setModality(Qt::NonModal);
    return QObject::eventFilter(watched, event);
}

QWindow* ModalHideGuard::hidingModal(QWidget* widget, bool visible)
{
    QWindow* window = widget->windowHandle();
    if (visible || !widget->isVisible() || !window || !window->isModal())
        return nullptr;
    return window;
}
