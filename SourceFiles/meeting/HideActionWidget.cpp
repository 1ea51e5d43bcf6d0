#include "HideActionWidget.h"

HideActionWidget::HideActionWidget(QWidget* parent)
    : QWidget(parent)
{
}


void HideActionWidget::setUserListHidden(bool hidden)
{
    m_userListHidden = hidden;
}
