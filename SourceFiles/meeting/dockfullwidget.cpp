#include "dockfullwidget.h"

dockfullwidget::dockfullwidget()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
}

