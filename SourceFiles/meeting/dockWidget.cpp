#include "dockWidget.h"

dockWidget::dockWidget()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
}


void dockWidget::setUserListPopped(bool)
{
}

void dockWidget::setChatPopped(bool)
{
}

void dockWidget::setVideoPopped(bool)
{
}
