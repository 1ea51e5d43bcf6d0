#include "moderatorCtlWidget.h"

moderatorCtlWidget::moderatorCtlWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(231, 238, 244), 0, 0, Qt::transparent))
{
}

void moderatorCtlWidget::setLockState(bool on)
{
    m_flags[Lock] = on;
}

void moderatorCtlWidget::setFreeState(bool on)
{
    m_flags[Free] = on;
}

void moderatorCtlWidget::setMainSpeakState(bool on)
{
    m_flags[MainSpeak] = on;
}

void moderatorCtlWidget::setRecordState(bool on)
{
    m_flags[Record] = on;
}

void moderatorCtlWidget::setGlobalState(bool on)
{
    m_flags[Global] = on;
}

void moderatorCtlWidget::setManualState(bool on)
{
    m_flags[Manual] = on;
}

void moderatorCtlWidget::getStates(QList<bool>& states) const
{
    for (bool flag : m_flags)
        states.append(flag);
}

void moderatorCtlWidget::setTelStatus(QString, int)
{
}

void moderatorCtlWidget::StartLoopVideo(int, int)
{
}

void moderatorCtlWidget::StopLoopVideo()
{
}

void moderatorCtlWidget::HandsUpACK(bool)
{
}

void moderatorCtlWidget::OnChairManChange(int, int)
{
}
