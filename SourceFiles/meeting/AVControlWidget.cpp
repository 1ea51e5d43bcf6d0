#include "AVControlWidget.h"

AVControlWidget::AVControlWidget(QWidget* parent)
    : QWidget(parent)
{
}

