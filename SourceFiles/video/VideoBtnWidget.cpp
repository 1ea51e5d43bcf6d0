/*
 * Builds five checkable picture buttons in an exclusive group and turns the one that becomes
 * checked into a layout signal. Clicks and setCurrentLayout() meet in buttonToggled(), which emits
 * the mode's signal and then asks the main window to update. The position in m_buttons ties it
 * together: it gives the code, the signal and the place in the bar, so a reordering must change
 * all of these.
 */
#include "VideoBtnWidget.h"

#include "AppAccessors.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "Utilities.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tlbutton.h"
#include "tlui/tlbuttongroup.h"

namespace {

struct ButtonLook
{
    const char* normal;
    const char* hover;
    const QString* tip;
};

TLButton* makeButton(QWidget* parent, const ButtonLook& look)
{
    const QPixmap normal = Utilities::ScaledPixmap(QLatin1String(look.normal));
    const QPixmap hover = Utilities::ScaledPixmap(QLatin1String(look.hover));
    auto* button = new TLButton(parent, Utilities::PictureButtonStyle(normal, hover, hover));
    button->setToolTip(*look.tip);
    button->setCheckable(true);
    return button;
}

} // namespace

VideoBtnWidget::VideoBtnWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent))
    , m_group(new TLButtonGroup(this))
{
    const ButtonLook looks[5] = {
        {"#video_equallayout_1", "#video_equallayout_2", &LngTexts::lng_ixomeeting_equalvideo},
        {"#video_mainlayout_1", "#video_mainlayout_2", &LngTexts::lng_ixomeeting_mainvideo},
        {"#video_mainlayout_lr_1", "#video_mainlayout_lr_2", &LngTexts::lng_ixomeeting_leftvideo},
        {"#video_mainlayout_ll_1", "#video_mainlayout_ll_2", &LngTexts::lng_ixomeeting_rightvideo},
        {"#video_mainlayout_vv_1", "#video_mainlayout_vv_2", &LngTexts::lng_ixomeeting_videoinvideo},
    };
    m_group->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = makeButton(this, looks[i]);
        m_group->addButton(m_buttons[i]);
    }
    // Checked before the group is connected, so building the bar emits no layout signal and no
    // update to the main window.
    m_buttons[0]->setChecked(true);
    connect(m_group, &TLButtonGroup::buttonToggled, this, &VideoBtnWidget::buttonToggled);
    // The buttons are only hidden: they still exist, so button() and setCurrentLayout() go on
    // finding them.
    if (isFixedProfileMeetingType()) {
        for (TLButton* b : m_buttons)
            b->hide();
    }
}

TLButton* VideoBtnWidget::button(int code) const
{
    // Codes start at 2, so code 2 is index 0 and code 6 is index 4; the range check keeps other
    // codes from indexing outside the array.
    return code >= EqualCode && code <= VideoInVideoCode ? m_buttons[code - EqualCode] : nullptr;
}

void VideoBtnWidget::setCurrentLayout(int code)
{
    if (TLButton* b = button(code))
        b->toggle();
}

int VideoBtnWidget::getCurrentLayout() const
{
    for (int i = 0; i < 5; ++i) {
        if (m_buttons[i]->isChecked())
            return EqualCode + i;
    }
    return EqualCode;
}

void VideoBtnWidget::buttonToggled(TLButton* b, bool checked)
{
    // A button going off is ignored, so changing from one mode to another emits just the new
    // mode's signal.
    if (!checked)
        return;
    if (b == m_buttons[0])
        emit sig_equalVideo();
    else if (b == m_buttons[1])
        emit sig_mainVideo();
    else if (b == m_buttons[2])
        emit sigMainVideoRight();
    else if (b == m_buttons[3])
        emit sigMainVideoLeft();
    else if (b == m_buttons[4])
        emit sig_VideoInVideo();
    else
        return;
    // Comes after the mode signal, so slots connected directly to that one have already run. A
    // button that isn't one of the five returns above and causes no update.
    if (IxoMeeting* main = getMainWindow())
        emit main->sig_OnGuiUpdate();
}

void VideoBtnWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    const int side = scaledPixels(25);
    const int w = width();
    m_buttons[0]->setGeometry(0, 0, side, side);
    // The first button stays at the left edge and the other four keep to the right. Before scaling
    // they are 30 apart and 25 wide, which leaves gaps of 5.
    m_buttons[1]->setGeometry(w - scaledPixels(120), 0, side, side);
    m_buttons[2]->setGeometry(w - scaledPixels(90), 0, side, side);
    m_buttons[3]->setGeometry(w - scaledPixels(60), 0, side, side);
    m_buttons[4]->setGeometry(w - scaledPixels(30), 0, side, side);
}
