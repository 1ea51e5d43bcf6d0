/*
 * Keeps one hidden flag and turns each click on the arrow button into a change of it. A click
 * reaches setUserListHidden, which announces the new state, stores it, asks the main window for a
 * GUI update and redraws the icon and tip. A successful connect sets the flag back to shown
 * without announcing it.
 */
#include "HideActionWidget.h"

#include "ScaleFactor.h"
#include "Utilities.h"
#include "meeting/IxoMeeting.h"

#include <QPushButton>

HideActionWidget::HideActionWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(47, 54, 67)))
    , m_button(new QPushButton(this))
{
    m_button->setIconSize(QSize(scaledPixels(16), scaledPixels(20)));
    m_button->setStyleSheet(QStringLiteral("QPushButton{border:none;background-color:transparent;}"));
    connect(m_button, &QPushButton::clicked, this, &HideActionWidget::OnActionTriggered);
    if (auto* main = qobject_cast<IxoMeeting*>(parent))
        connect(main, &IxoMeeting::sig_OnConnect, this, &HideActionWidget::OnConnect);
    showLook();
}

void HideActionWidget::setUserListHidden(bool hidden)
{
    // Emitted before the flag is stored: a directly connected slot that calls isUserListHidden
    // still reads the old value, so it must use the argument.
    emit sig_hideSidebar(hidden);
    m_userListHidden = hidden;
    if (auto* main = qobject_cast<IxoMeeting*>(parentWidget()))
        emit main->sig_OnGuiUpdate();
    showLook();
}

void HideActionWidget::OnActionTriggered(bool)
{
    setUserListHidden(!m_userListHidden);
}

void HideActionWidget::OnConnect(QString result, int)
{
    if (result != QLatin1String("NetConnection.Connect.Success"))
        return;
    m_userListHidden = false;
    showLook();
}

void HideActionWidget::showLook()
{
    m_icon = Utilities::ScaledPixmap(m_userListHidden ? QStringLiteral("#sidebar_show") : QStringLiteral("#sidebar_hide"));
    m_button->setIcon(QIcon(m_icon));
    m_button->setToolTip(m_userListHidden ? QStringLiteral("显示操作栏") : QStringLiteral("隐藏操作栏"));
}

void HideActionWidget::paintEvent(QPaintEvent*)
{
    // Only the button shows.
}

void HideActionWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    const int w = scaledPixels(16);
    const int h = scaledPixels(20);
    // Centres the button: a strip 30 wide with a button 16 wide gives x = 7.
    m_button->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}
