#include "uservideowidget.h"

uservideowidget::uservideowidget(QWidget* parent)
    : QWidget(parent)
{
}

void uservideowidget::reductionBordVideo()
{
}

void uservideowidget::switchBordVideo()
{
}

void uservideowidget::changeBordVideo()
{
}
