#include "SignInCodeWidget.h"

SignInCodeWidget::SignInCodeWidget(QWidget* parent)
    : AnomalyWidget(parent)
{
}
