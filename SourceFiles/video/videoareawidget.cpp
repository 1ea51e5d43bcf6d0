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

void videoareawidget::removeDataWidget()
{
}

void videoareawidget::sortVideoWidgets()
{
}

QWidget* videoareawidget::getVideoBtnWidget()
{
    if (!m_videoBtnWidget) {
        m_videoBtnWidget = new QWidget();
        m_videoBtnWidget->resize(150, 25);
        m_videoBtnWidget->hide();
    }
    return m_videoBtnWidget;
}

void videoareawidget::exitVideoFullScreen()
{
}

void videoareawidget::setPopVideoArea(bool)
{
}

int videoareawidget::getVideoAreaHeight(int width)
{
    return width * 3 / 4;
}

void videoareawidget::setScreenMode(int mode)
{
    m_screenMode = mode;
}

void videoareawidget::setOnSubScreen(bool)
{
}

bool videoareawidget::hasBordShell() const
{
    return false;
}

bool videoareawidget::isBordShellRemoved() const
{
    return true;
}

uservideowidget* videoareawidget::getBordShell() const
{
    return nullptr;
}

uservideowidget* videoareawidget::getBordNeighbour() const
{
    return nullptr;
}

QWidget* videoareawidget::getDataWidget() const
{
    return nullptr;
}
