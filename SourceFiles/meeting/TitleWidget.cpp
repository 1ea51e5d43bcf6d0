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

void TitleWidget::setLeftWidget(QWidget* widget)
{
    m_leftWidget = widget;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    resizeEvent(nullptr);
}

void TitleWidget::resizeEvent(QResizeEvent*)
{
    if (m_leftWidget && m_leftWidget->parentWidget() == this)
        m_leftWidget->move(20, (height() - m_leftWidget->height()) / 2);
}
