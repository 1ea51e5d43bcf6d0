/*
 * Builds the bar of camera, microphone and speaker buttons and keeps the icons in step with the
 * meeting. A camera click emits a request on the main window, a microphone click goes through
 * SpeakToggle, and a speaker click shows or hides a volume popup. After construction the
 * microphone icon follows OnSpeakChange() alone, while the camera icon is read back after a click
 * and turned on by OnPresentComplete().
 */
#include "AVControlWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "FeatureSwitches.h"
#include "UserProperties.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/PanelLook.h"
#include "meeting/SpeakToggle.h"
#include "meeting/SpkrSliderWidget.h"
#include "tlui/stylelookup.h"

#include <QHBoxLayout>

AVControlWidget::AVControlWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(249, 249, 249), 0, 0, Qt::transparent)),
      m_networkIcon(themePixmap(QStringLiteral("#avctrlbar_netsta_3"))),
      m_network(this),
      m_camera(this),
      m_microphone(this),
      m_speakerIcon(themePixmap(QStringLiteral("#avctrlbar_spkr_on"))),
      m_speaker(this)
{
    m_network.setIcon(m_networkIcon);
    m_speaker.setIcon(m_speakerIcon);
    for (QPushButton* button : {&m_network, &m_camera, &m_microphone, &m_speaker}) {
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background-color:transparent;}"));
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setAlignment(Qt::AlignVCenter);
    row->addWidget(&m_network);
    row->addStretch();
    row->addWidget(&m_camera);
    row->addWidget(&m_microphone);
    row->addWidget(&m_speaker);
    m_network.hide();
    SharedRef<CUser> self = getUserById(getMyUserId());
    // Without a local user the bar starts with the camera shown as off.
    setCameraIcon(self && isCameraWatched(self, getDefaultCameraIndex(self)));
    setMicrophoneIcon(false);
    connect(&m_camera, &QPushButton::clicked, this, &AVControlWidget::onCameraClicked);
    connect(&m_microphone, &QPushButton::clicked, this, &AVControlWidget::onMicrophoneClicked);
    connect(&m_speaker, &QPushButton::clicked, this, &AVControlWidget::onSpeakerClicked);
    // Under any other parent the bar still works by clicks, but these two signals do not reach it.
    if (auto* window = qobject_cast<IxoMeeting*>(parent)) {
        connect(window, &IxoMeeting::sig_OnPresentComplete, this, &AVControlWidget::OnPresentComplete);
        connect(window, &IxoMeeting::sig_OnSpeakChange, this, &AVControlWidget::OnSpeakChange);
    }
}

AVControlWidget::~AVControlWidget()
{
    // The popup is created without a parent, so Qt does not delete it with the bar. Before the
    // first speaker click this is null, which delete accepts.
    delete m_volume;
}

void AVControlWidget::setCameraIcon(bool on)
{
    m_cameraIconName = on ? QStringLiteral("#avctrlbar_cam_on") : QStringLiteral("#avctrlbar_cam_off");
    m_cameraIcon = themePixmap(m_cameraIconName);
    m_camera.setIcon(m_cameraIcon);
}

void AVControlWidget::setMicrophoneIcon(bool on)
{
    m_microphoneIconName = on ? QStringLiteral("#avctrlbar_mic_on") : QStringLiteral("#avctrlbar_mic_off");
    m_microphoneIcon = themePixmap(m_microphoneIconName);
    m_microphone.setIcon(m_microphoneIcon);
}

void AVControlWidget::tipAbove(QPushButton* button, const QString& text)
{
    PanelLook::showTipAboveLeft(this, button->pos(), text);
}

bool AVControlWidget::cameraSwitches(int syncVideoMode, bool chairman, bool hasCamera)
{
    if (syncVideoMode == 1 && !chairman)
        return false;
    if (hasCamera)
        return chairman || syncVideoMode == 0;
    // onCameraClicked() has already turned away a user with neither a camera nor a watched one, so
    // from there this case only closes. In mode 2 somebody who is not chairman gets false with a
    // camera and true without.
    return true;
}

void AVControlWidget::onCameraClicked()
{
    SharedRef<CUser> self = getUserById(getMyUserId());
    if (!isFeatureSwitch01() || !self)
        return;
    const int index = getDefaultCameraIndex(self);
    const bool watched = isCameraWatched(self, index);
    // A watched camera goes on even when the device is gone, so that it can still be closed.
    if (!watched && !self->HasVideo()) {
        tipAbove(&m_camera, self->GetRole() == UserRole::Observer ? LngTexts::lng_camera_tip_observer
                                                 : LngTexts::lng_camera_tip_selfnodev);
        return;
    }
    CMeetingSession* session = getMeetingSession();
    // Without a session nothing counts as synchronised.
    const int syncMode = session ? session->GetSyncVideoMode() : 0;
    IxoMeeting* window = getMainWindow();
    if (window && cameraSwitches(syncMode, isChairman(self), self->HasVideo()))
        emit window->signal_controlVideo(getMyUserId(), index, !isCameraWatched(self, index));
    // Taken from the user's state and not from the click, so a click that was not allowed does not
    // flip the icon.
    setCameraIcon(isCameraWatched(self, index));
}

void AVControlWidget::onMicrophoneClicked()
{
    // Only the lack of audio is answered here; other results show once OnSpeakChange() reports
    // them.
    if (SpeakToggle::toggle() == SpeakToggle::Result::NoAudio) {
        tipAbove(&m_microphone, LngTexts::lng_bottonmarea_audiotip);
        m_microphone.setChecked(false);
    }
}

void AVControlWidget::OnSpeakChange(int userID, int status)
{
    if (userID == getMyUserId())
        setMicrophoneIcon(status == SpeakStatus::Speaking);
}

void AVControlWidget::OnPresentComplete()
{
    SharedRef<CUser> self = getSelfUser();
    if (self && isFeatureSwitch23() && self->HasVideo())
        setCameraIcon(true);
}

void AVControlWidget::onSpeakerClicked()
{
    // Made on the first click and reused, so volumePopup() gives null until then.
    if (!m_volume)
        m_volume = new SpkrSliderWidget(nullptr);
    m_volume->setAnchorWidget(&m_speaker);
    if (m_volume->isVisible()) {
        m_volume->hide();
        return;
    }
    // The popup is a window of its own and needs screen coordinates. Its lower edge lies 5 pixels
    // above the button: with the button at y 8 and a height of 40, it starts at -37 relative to
    // the bar.
    m_volume->move(mapToGlobal(QPoint(m_speaker.x(), m_speaker.y() - m_volume->height() + 1 - 6)));
    m_volume->setArrow(1, m_speaker.width() / 2 + 17, 5);
    m_volume->show();
    m_volume->setFocus();
}
