/*
 * Lays six picture buttons side by side and reports camera movement as action numbers through
 * btnAction. Pressing a button emits its start action and releasing it emits the matching stop, so
 * movement is meant to last as long as the button is held. Whoever receives the signal does the
 * actual camera control.
 */
#include "VideoTooolBar.h"

#include "gui/UiUtilities.h"
#include "gui/LngTexts.h"
#include "tlui/tlbutton.h"

namespace {

struct ButtonLook
{
    const char* normal;
    const char* hover;
    const QString* tip;
    int pressAction;
    int releaseAction;
};

} // namespace

VideoTooolBar::VideoTooolBar(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent))
{
    // Rows run left to right as shown. The four directions share one stop action and the two zoom
    // buttons another. Each button needs a full row, because the loop dereferences its tip.
    const ButtonLook looks[ButtonCount] = {
        {"#cameraup_01", "#cameraup_02", &LngTexts::lng_videowidget_videoup, Up, StopPanTilt},
        {"#cameradown_01", "#cameradown_02", &LngTexts::lng_videowidget_videodown, Down, StopPanTilt},
        {"#cameraleft_01", "#cameraleft_02", &LngTexts::lng_videowidget_videoleft, Left, StopPanTilt},
        {"#cameraright_01", "#cameraright_02", &LngTexts::lng_videowidget_videoright, Right, StopPanTilt},
        {"#camerafar_01", "#camerafar_02", &LngTexts::lng_videowidget_videoadd, Far, StopZoom},
        {"#cameranear_01", "#cameranear_02", &LngTexts::lng_videowidget_videosub, Near, StopZoom},
    };
    for (int k = 0; k < ButtonCount; ++k) {
        const ButtonLook& look = looks[k];
        const QPixmap normal = Utilities::ScaledPixmap(QLatin1String(look.normal));
        const QPixmap hover = Utilities::ScaledPixmap(QLatin1String(look.hover));
        auto* b = new TLButton(this, Utilities::PictureButtonStyle(normal, hover, normal));
        b->setToolTip(*look.tip);
        // Copied for the lambdas, which outlive the local table.
        const int press = look.pressAction;
        const int release = look.releaseAction;
        connect(b, &TLButton::pressed, this, [this, press] { emit btnAction(press); });
        connect(b, &TLButton::released, this, [this, release] { emit btnAction(release); });
        m_buttons[k] = b;
    }
}

void VideoTooolBar::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    // Whole-pixel division: a width of 200 gives 33 per button and leaves 2 pixels free at the
    // right.
    const int w = width() / ButtonCount;
    for (int k = 0; k < ButtonCount; ++k)
        m_buttons[k]->setGeometry(k * w, 0, w, height());
}
