#include "HolderWindow.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QWindow>

HolderWindow::HolderWindow(Qt::WindowFlags flags)
    : QWidget(nullptr, flags | Qt::Window)
{
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    // The X window the content moves into exists before it does: the
    // content never passes through the root window on its way in.
    winId();
}

void HolderWindow::hold(QWidget* content)
{
    layout()->addWidget(content);
    content->show();
}

bool HolderWindow::holds(const QWidget* content) const
{
    return content && content->parentWidget() == this;
}

void HolderWindow::release(QWidget* content, QWidget* home)
{
    if (!holds(content))
        return;
    content->setParent(home);
    hide();
}

void HolderWindow::fillScreen(QScreen* screen)
{
    // Qt keeps a hidden window on the screen it was made on whatever its
    // place.
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
    m_screen = screen;
}

QScreen* HolderWindow::filledScreen() const
{
    return m_screen;
}
