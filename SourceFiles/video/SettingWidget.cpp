#include "SettingWidget.h"

SettingWidget::SettingWidget(QObject*)
    : GeneralDialog(QString(), TLWidgetStyle(Qt::white), true)
{
}

void SettingWidget::updateSettings()
{
}
