#include "videoareawidget.h"

videoareawidget::videoareawidget(QWidget* parent)
    : QWidget(parent)
{
}


void videoareawidget::fullScreenClicked(bool full)
{
    m_bFullScreen = full;
}

void videoareawidget::showFullScreenButton(bool)
{
}

void videoareawidget::OnLayoutChange(int)
{
}
