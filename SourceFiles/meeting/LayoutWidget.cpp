#include "LayoutWidget.h"

LayoutWidget::LayoutWidget(QWidget* parent)
    : AnomalyWidget(parent)
{
    setFixedSize(200, 120);
}
