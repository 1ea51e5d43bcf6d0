#include "ToolWidget.h"

ToolWidget::ToolWidget(QWidget* parent)
    : QWidget(parent)
{
}

