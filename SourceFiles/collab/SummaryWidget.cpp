#include "SummaryWidget.h"

SummaryWidget::SummaryWidget(int)
    : GeneralDialog(QString(), TLWidgetStyle(Qt::white), true)
{
}

void SummaryWidget::OnFeedBack(int, int)
{
}

void SummaryWidget::OnChairManChange(int, int)
{
}

void SummaryWidget::OnConnect(QString, int)
{
}

void SummaryWidget::OnUserOut(int)
{
}
