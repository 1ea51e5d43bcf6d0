#include "uservideowidget.h"

namespace {

uservideowidget* g_dragVideo = nullptr;

} // namespace

uservideowidget::uservideowidget(QWidget* parent)
    : QWidget(parent)
{
}

uservideowidget* uservideowidget::draggedVideo()
{
    return g_dragVideo;
}

void uservideowidget::setDraggedVideo(uservideowidget* tile)
{
    g_dragVideo = tile;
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
