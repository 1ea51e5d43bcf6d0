#include "TitleWidget.h"

TitleWidget::TitleWidget(QWidget* parent)
    : QWidget(parent)
{
}


void TitleWidget::updateSettingWidget()
{
}

void TitleWidget::stopLiveStream()
{
}

void TitleWidget::onBtnClickFileCabinet(bool)
{
}
