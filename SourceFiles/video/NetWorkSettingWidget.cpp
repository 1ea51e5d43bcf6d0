#include "NetWorkSettingWidget.h"

NetWorkSettingWidget::NetWorkSettingWidget(QWidget* parent)
    : QDialog(parent)
{
}

