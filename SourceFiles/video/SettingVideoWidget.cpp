/*
 * Builds the device page of the settings dialog and carries its choices between the controls, the
 * settings and the engine. onInitResolution loads the saved indexes and hands them to the engine
 * through applyDeviceSettings. Showing the page refills the lists from the engine. Microphone,
 * speaker and volume take effect as soon as they are changed, while camera, resolution, frame rate
 * and camera control wait for onBtnClickSure. The member indexes hold the choice in force and the
 * lists only what is displayed; m_filling marks the time when code, not the user, changes the
 * lists.
 */
#include "SettingVideoWidget.h"

#include "AppAccessors.h"
#include "AudioDevice.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "MeetingInfo.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "VideoDevice.h"
#include "gui/GeneralDialog.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "video/NoFocusFrameDelegate.h"
#include "video/SettingsLook.h"
#include "video/VideoQuality.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QProgressBar>
#include <QSlider>

#include <cmath>

namespace {

// Bytes a device name may take, including the closing zero put into the last one. Names are UTF-8,
// so a name outside ASCII holds fewer than 255 characters.
constexpr int kNameRoom = 256;
const char kLevelSheet[] = "QProgressBar{border-radius:2px;background-color:rgb(220,222,226);}"
                           "QProgressBar::chunk{border-radius:2px;background-color:rgb(43,178,242);}";
const char kSliderSheet[] =
    "QSlider::groove:horizontal{height:5px;border-radius:2px;background:rgb(220,222,226);}"
    "QSlider::sub-page:horizontal{height:5px;border-radius:2px;background:rgb(43,178,242);}"
    "QSlider::add-page:horizontal{height:5px;border-radius:2px;background:rgb(220,222,226);}"
    "QSlider::handle:horizontal{width:15px;margin:-5px 0px;border-radius:7px;background:white;"
    "border:1px solid rgb(43,178,242);}";

QString speakerName(AudioDevice* audio, int index)
{
    // Zeroed first, so a call that writes nothing yields an empty name, which fillDeviceLists
    // leaves out of the speaker list.
    char name[kNameRoom] = {};
    audio->GetSpeakerName(index, name);
    name[kNameRoom - 1] = '\0';
    return QString::fromUtf8(name);
}

QString micName(AudioDevice* audio, int index)
{
    char name[kNameRoom] = {};
    audio->GetMicName(index, name);
    name[kNameRoom - 1] = '\0';
    return QString::fromUtf8(name);
}

} // namespace

SettingVideoWidget::SettingVideoWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::white, 0, 0, Qt::transparent))
    , m_cameraIcon(SettingsLook::iconButton(this, QStringLiteral("#setting_cam"), LngTexts::lng_ixomeeting_video_tip))
    , m_cameraList(makeList({}, QString()))
    , m_resolutionList(makeList({}, LngTexts::lng_ixomeeting_ratiovideo_tip))
    , m_frameList(makeList(VideoQuality::frameRates(), LngTexts::lng_ixomeeting_frame_tip))
    , m_bandwidthList(makeList(VideoQuality::bandwidths(), LngTexts::lng_ixomeeting_bandwidth_tip))
    , m_micIcon(SettingsLook::iconButton(this, QStringLiteral("#setting_mic"), LngTexts::lng_ixomeeting_mic_tip))
    , m_micList(makeList({}, QString()))
    , m_micLevel(new QProgressBar(this))
    , m_speakerIcon(
          SettingsLook::iconButton(this, QStringLiteral("#setting_vol"), LngTexts::lng_ixomeeting_speaker_tip))
    , m_speakerList(makeList({}, QString()))
    , m_volumeSlider(new QSlider(Qt::Horizontal, this))
    , m_volumeLabel(makeLabel(QString()))
    , m_controlTitle(makeLabel(LngTexts::lng_ixomeeting_videocontrol))
    , m_typeLabel(makeLabel(LngTexts::lng_ixomeeting_controltype))
    , m_typeList(makeList(VideoQuality::controlTypes(), QString()))
    , m_portLabel(makeLabel(LngTexts::lng_ixomeeting_controlport))
    , m_portList(makeList(VideoQuality::controlPorts(), QString()))
    , m_apply(new TLButton(this, SettingsLook::button(QStringLiteral("#general.button")),
                           LngTexts::lng_ixomeeting_pushbutton_apply))
    , m_cancel(new TLButton(this, SettingsLook::button(QStringLiteral("#cancel.button")),
                            LngTexts::lng_ixomeeting_pushbutton_cancel))
{
    // Set on the page, the sheet reaches every list made by makeList, because child widgets
    // inherit it.
    setStyleSheet(SettingsLook::comboBoxSheet(SettingsLook::scaled(12)));
    m_bandwidthList->hide();
    m_cameraList->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_micLevel->setTextVisible(false);
    m_micLevel->setRange(0, 32767);
    m_micLevel->setValue(0);
    m_micLevel->setStyleSheet(QString::fromLatin1(kLevelSheet));
    // The slider uses the engine's volume steps directly; showVolume turns them into the
    // percentage of the label.
    m_volumeSlider->setRange(0, 255);
    m_volumeSlider->setStyleSheet(QString::fromLatin1(kSliderSheet));
    m_frameList->setCurrentIndex(m_frameIndex);

    // Options read with -1 as second argument belong to no camera; those kept per camera, such as
    // videoSize, pass the camera index instead.
    if (VideoQuality::devOption(QStringLiteral("videoDisable"), -1, 0) == 1) {
        m_resolutionList->hide();
        m_frameList->hide();
    }
    // A value of 1 moves the rows of the resolution list one above the size indexes;
    // applyDeviceSettings takes that step back.
    m_lowDefinition = VideoQuality::devOption(QStringLiteral("lowDefinition"), -1, 0);

    // The handlers are connected only now, after the lists got their first entries, so building
    // the page saves nothing and selects no device.
    connect(m_cameraList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingVideoWidget::videoCurrentIndexChanged);
    connect(m_speakerList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingVideoWidget::speakersCurrentIndexChanged);
    connect(m_micList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingVideoWidget::micCurrentIndexChanged);
    connect(m_resolutionList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingVideoWidget::videoDefinitionChanged);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &SettingVideoWidget::setsoundspeaker);
    connect(m_apply, &TLButton::clicked, this, &SettingVideoWidget::onBtnClickSure);
    connect(m_cancel, &TLButton::clicked, this, &SettingVideoWidget::onBtnClickCannel);
    if (auto* dialog = qobject_cast<GeneralDialog*>(parent))
        connect(dialog, qOverload<bool>(&GeneralDialog::close), this, &SettingVideoWidget::closeClicked);
}

QComboBox* SettingVideoWidget::makeList(const QStringList& items, const QString& tip)
{
    // One delegate serves all lists. A view does not take ownership of its delegate, so the page
    // is its parent and deletes it.
    if (!m_delegate)
        m_delegate = new NoFocusFrameDelegate(this);
    auto* list = new QComboBox(this);
    list->setItemDelegate(m_delegate);
    list->addItems(items);
    list->setToolTip(tip);
    return list;
}

TLLabel* SettingVideoWidget::makeLabel(const QString& text)
{
    return new TLLabel(text, this, SettingsLook::label(QStringLiteral("#general.label")));
}

// Asks the session afresh on each call and gives null while there is none. Callers check the
// result and keep it no longer than their own run.
AudioDevice* SettingVideoWidget::audioDevice()
{
    CMeetingSession* session = getMeetingSession();
    return session ? session->GetAudioDevice() : nullptr;
}

VideoDevice* SettingVideoWidget::videoDevice()
{
    CMeetingSession* session = getMeetingSession();
    return session ? session->GetVideoDevice() : nullptr;
}

void SettingVideoWidget::resolutionSize(int index, int* width, int* height)
{
    VideoQuality::resolutionSize(index, width, height);
}

void SettingVideoWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    using Item = SettingsLook::RowItem;
    // Unscaled, the icon covers 60 to 90, the camera list 100 to 300, the resolution list 320 to
    // 420 and the frame list 430 to 520. A list whose contents need more room pushes the ones
    // after it to the right.
    SettingsLook::placeRow(60, 30, {Item{m_cameraIcon, 30, 30}, Item{m_cameraList, 200, 30, 10},
                                    Item{m_resolutionList, 100, 30, 20}, Item{m_frameList, 90, 30, 10}});
    SettingsLook::placeRow(60, 80, {Item{m_micIcon, 30, 30}, Item{m_micList, 200, 30, 10},
                                    Item{m_micLevel, 200, 4, 20, 11}});
    // The offsets centre the lower controls on the 30 pixel row: the slider starts at 8 and is 14
    // high, so its middle is at 15, as is that of the label with 7 and 16.
    SettingsLook::placeRow(60, 130, {Item{m_speakerIcon, 30, 30}, Item{m_speakerList, 200, 30, 10},
                                     Item{m_volumeSlider, 189, 14, 20, 8}, Item{m_volumeLabel, 20, 16, 5, 7}});
    SettingsLook::placeRow(60, 175, {Item{m_controlTitle, 90, 30}});
    SettingsLook::placeRow(60, 215, {Item{m_typeLabel, 55, 30}, Item{m_typeList, 150, 30, 10},
                                     Item{m_portLabel, 40, 30, 20}, Item{m_portList, 150, 30, 10}});
    // Measured from the bottom edge, so the buttons keep their distance to it whatever the page's
    // height.
    const int buttonY = height() - SettingsLook::scaled(65);
    m_apply->setGeometry(SettingsLook::scaled(60), buttonY, SettingsLook::scaled(70), SettingsLook::scaled(32));
    m_cancel->setGeometry(SettingsLook::scaled(150), buttonY, SettingsLook::scaled(70), SettingsLook::scaled(32));
}

// ---------------------------------------------------------------------------
// Start of the meeting and showing

void SettingVideoWidget::onInitResolution()
{
    // The camera comes first because size and frame rate are saved per camera and are looked up
    // with its index.
    m_cameraIndex = VideoQuality::devOption(QStringLiteral("videoIndex"), -1, 0);
    m_resolutionIndex = VideoQuality::devOption(QStringLiteral("videoSize"), m_cameraIndex, 0);
    m_frameIndex = VideoQuality::devOption(QStringLiteral("frameIndex"), m_cameraIndex, 1);
    m_speakerIndex = VideoQuality::devOption(QStringLiteral("speakerIndex"), -1, 0);
    m_micIndex = VideoQuality::devOption(QStringLiteral("micIndex"), -1, 0);
    // With this switch the saved frame rate is ignored and row 1 is used.
    if (isFeatureSwitch21())
        m_frameIndex = 1;
    if (VideoDevice* video = videoDevice()) {
        if (m_cameraIndex >= video->GetCameraCount())
            m_cameraIndex = 0;
        // A saved size of -1 names no row; getVideoType supplies the index instead.
        if (m_resolutionIndex == -1)
            m_resolutionIndex = getVideoType();
        // Has to precede applyDeviceSettings, which takes the frame rate from the text shown in
        // this list.
        m_frameList->setCurrentIndex(m_frameIndex);
    }
    if (AudioDevice* audio = audioDevice()) {
        // The saved device may be gone since the last run. With saved index 2 and two microphones
        // left, 2 >= 2 falls back to 0; without a microphone the index is 0 as well.
        if (m_micIndex >= audio->GetMicCount())
            m_micIndex = 0;
        if (m_speakerIndex >= audio->GetSpeakerCount())
            m_speakerIndex = 0;
    }
    applyDeviceSettings();
    setCurrentMicIndex(m_micIndex);
    // The two conditions differ on purpose of the meeting's kind: the creator of a fixed profile
    // meeting with a single stream loses the camera control row but keeps the camera choice,
    // unless the meeting is of type 11 or 14.
    if (isMultiStreamActive() || isFixedProfileMeetingType())
        hideCameraControls();
    if (isMultiStreamActive() || isMeetingType11() || isMeetingType14()
        || (isFixedProfileMeetingType() && isNotMeetingCreator()))
        hideCameraChoice();
}

void SettingVideoWidget::hideCameraControls()
{
    m_controlTitle->hide();
    m_typeLabel->hide();
    m_portLabel->hide();
    m_typeList->hide();
    m_portList->hide();
}

void SettingVideoWidget::hideCameraChoice()
{
    m_cameraIcon->hide();
    m_cameraList->hide();
    m_resolutionList->hide();
    m_frameList->hide();
}

void SettingVideoWidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    // Filling moves the current rows, and without the flag the speaker and microphone handlers
    // would save those passing rows as the user's choice. videoCurrentIndexChanged ignores the
    // flag, since the resolution list must be rebuilt while the cameras are filled in.
    m_filling = true;
    fillDeviceLists();
    m_filling = false;
    // No level reports need follow while the user is not speaking, so a level left from earlier is
    // cleared here.
    SharedRef<CUser> self = getSelfUser();
    if (self && getAudioStatus(self) != SpeakStatus::Speaking)
        m_micLevel->setValue(0);
    if (IxoMeeting* window = getMainWindow(); window && window->hasBroadcaster())
        m_resolutionList->setEnabled(false);
    if (isFeatureSwitch21()) {
        m_resolutionList->setEnabled(false);
        m_frameList->setEnabled(false);
    }
}

void SettingVideoWidget::showVolume(int volume)
{
    // Maps 0..255 to 0..100 and cuts off the fraction: 255 gives 100, and 128 gives 50.19 and so
    // 50.
    m_volumeLabel->setText(QStringLiteral("%1").arg(int(std::trunc(volume / 2.55))));
}

// Rebuilds the lists from the engine and selects the rows in force. The callers here set m_filling
// first, because the first entry added to an empty QComboBox becomes current and would otherwise
// be saved as row 0. Without a session or audio device it returns before clearing, so the old
// entries stay.
void SettingVideoWidget::fillDeviceLists()
{
    AudioDevice* audio = audioDevice();
    if (!getMeetingSession() || !audio)
        return;
    m_speakerList->clear();
    m_micList->clear();

    const int volume = audio->GetSpeakerVolume();
    showVolume(volume);
    // A value that differs from the slider's runs setsoundspeaker, which hands the same volume
    // back to the engine.
    m_volumeSlider->setValue(volume);

    const int speakers = audio->GetSpeakerCount();
    if (m_speakerIndex >= speakers)
        m_speakerIndex = 0;
    for (int i = 0; i < speakers; ++i) {
        const QString name = speakerName(audio, i);
        if (!name.isEmpty())
            m_speakerList->addItem(name, i);
    }
    m_speakerList->setCurrentIndex(m_speakerIndex);

    const int mics = audio->GetMicCount();
    if (m_micIndex >= mics)
        m_micIndex = 0;
    for (int i = 0; i < mics; ++i)
        m_micList->addItem(micName(audio, i), i);
    m_micList->setCurrentIndex(m_micIndex);

    // Clearing a filled list and adding the first camera each run videoCurrentIndexChanged: the
    // first empties the resolution list, the second fills it for row 0. Selecting another row
    // below fills it once more for the right camera.
    m_cameraList->clear();
    VideoDevice* video = videoDevice();
    if (!video)
        return;
    if (m_cameraIndex >= video->GetCameraCount())
        m_cameraIndex = 0;
    for (const auto& camera : VideoQuality::namedCameras(video))
        m_cameraList->addItem(camera.second, camera.first);
    // The row in force replaces one the user picked but did not apply.
    m_cameraList->setCurrentIndex(m_cameraIndex);
    m_frameList->setCurrentIndex(m_frameIndex);
    m_typeList->setCurrentIndex(m_control.protocol());
    m_portList->setCurrentIndex(m_control.port());
}

void SettingVideoWidget::videoCurrentIndexChanged(int)
{
    // Emptied before the check, so no resolutions of a former camera remain when the camera list
    // is empty.
    m_resolutionList->clear();
    if (m_cameraList->count() == 0)
        return;
    m_resolutionList->addItems(
        VideoQuality::qualityNames(videoDevice(), m_cameraList->currentIndex(), m_lowDefinition == 1));
    if (isFeatureSwitch21())
        m_resolutionList->setCurrentIndex(getVideoType());
    else
        m_resolutionList->setCurrentIndex(qMin(m_resolutionList->count() - 1, m_resolutionIndex));
}

// ---------------------------------------------------------------------------
// Applying

void SettingVideoWidget::applyDeviceSettings()
{
    // While several cameras are sent, the capture format is left alone and only the audio part
    // below runs.
    if (!isMultiStreamActive()) {
        VideoDevice* video = videoDevice();
        if (!video)
            return;
        // With low definition on, row 2 means size index 1, and row 0 passes -1 to captureSize.
        // The limit of the camera then applies: a wanted 3 with a highest index of 1 becomes 1.
        const int wanted = m_resolutionIndex - (m_lowDefinition == 1 ? 1 : 0);
        const QSize size = VideoQuality::captureSize(qMin(wanted, maxResolutionIndex(video, m_cameraIndex)));
        if (isFeatureSwitch21()) {
            const QSize profile = VideoQuality::captureSize(getVideoType());
            if (profile == QSize(1280, 720) || profile == QSize(1920, 1080))
                video->SetProfileSize(1080, 720);
            else
                video->SetProfileSize(profile.width(), profile.height());
        }
        // toInt gives 0 for text that is not a plain number, so the entries of
        // VideoQuality::frameRates() must be bare digits.
        video->SetCaptureFormat(m_cameraIndex, size.width(), size.height(), m_frameList->currentText().toInt());
    }
    AudioDevice* audio = audioDevice();
    if (audio) {
        audio->SelectMic(m_micIndex);
        audio->SelectSpeaker(m_speakerIndex);
    }
    SharedRef<CUser> self = getSelfUser();
    if (!self)
        return;
    // A missing audio device counts as having no microphone. The others are told only when this
    // differs from what the user's record says, so applying the same settings again sends nothing.
    const bool hasMic = audio && audio->GetMicCount() > 0;
    if (hasMic == self->HasAudio())
        return;
    TLVariant properties(TLVariantType_Object);
    properties[UserProp::HasAudio] = hasMic;
    const int own = getMyUserId();
    if (CMeetingSession* session = getMeetingSession())
        session->SetUserProperty(properties, own);
    // The session call carries the change under the user's own id; this signal reports the same
    // user as updated inside this program.
    if (IxoMeeting* window = getMainWindow())
        emit window->peerUpdated(own, getDefaultCameraIndex(self), false);
}

void SettingVideoWidget::onBtnClickSure(bool)
{
    // The camera is settled first, since the saved size and frame rate below are those of the
    // newly chosen camera.
    if (m_cameraList->currentIndex() != m_cameraIndex) {
        m_cameraIndex = m_cameraList->currentIndex();
        VideoQuality::setDevOption(QStringLiteral("videoIndex"), -1, m_cameraIndex);
    }
    // With this switch on, size and frame rate still go into the members and to the engine but are
    // not written to the settings.
    const bool storeFormats = !isFeatureSwitch21();
    // Compares with the saved value, not with the member, which may still belong to the former
    // camera. If camera 1 has 0 saved and row 2 is shown, 2 is stored for camera 1 and announced
    // by sig_ratioChange; if 2 was already saved, neither happens.
    m_resolutionIndex = VideoQuality::devOption(QStringLiteral("videoSize"), m_cameraIndex, 0);
    if (m_resolutionList->currentIndex() != m_resolutionIndex) {
        m_resolutionIndex = m_resolutionList->currentIndex();
        if (storeFormats)
            VideoQuality::setDevOption(QStringLiteral("videoSize"), m_cameraIndex, m_resolutionIndex);
        emit sig_ratioChange(m_resolutionIndex);
    }
    m_frameIndex = VideoQuality::devOption(QStringLiteral("frameIndex"), m_cameraIndex, 1);
    if (m_frameList->currentIndex() != m_frameIndex) {
        m_frameIndex = m_frameList->currentIndex();
        if (storeFormats)
            VideoQuality::setDevOption(QStringLiteral("frameIndex"), m_cameraIndex, m_frameIndex);
    }
    // Runs after both indexes are settled, so the engine gets camera, size and frame rate
    // together.
    applyDeviceSettings();
    // The port list then shows the row that apply returns, which need not be the one picked.
    m_portList->setCurrentIndex(m_control.apply(m_typeList->currentIndex(), m_portList->currentIndex()));
    emit sig_click(true);
}

void SettingVideoWidget::onBtnClickCannel(bool)
{
    // The dialog hides on this signal. Rows picked but not applied are reset by the next fill,
    // while changes of microphone, speaker and volume have already taken effect and stay.
    emit sig_click(true);
}

// Nothing to do here, as the dialog hides itself through its own connection to the same signal.
void SettingVideoWidget::closeClicked(bool)
{
}

// A picked resolution has no effect until onBtnClickSure reads the row.
void SettingVideoWidget::videoDefinitionChanged(int)
{
}

void SettingVideoWidget::speakersCurrentIndexChanged(int index)
{
    AudioDevice* audio = audioDevice();
    // The empty list is checked too, because clearing it reports row -1, which must not be saved.
    if (m_filling || m_speakerList->count() == 0 || !audio)
        return;
    m_speakerIndex = index;
    VideoQuality::setDevOption(QStringLiteral("speakerIndex"), -1, index);
    audio->SelectSpeaker(index);
}

// Takes effect and is saved at once, like the speaker, and also updates the index kept through
// setCurrentMicIndex.
void SettingVideoWidget::micCurrentIndexChanged(int index)
{
    AudioDevice* audio = audioDevice();
    if (m_filling || m_micList->count() == 0 || !audio)
        return;
    m_micIndex = index;
    VideoQuality::setDevOption(QStringLiteral("micIndex"), -1, index);
    audio->SelectMic(index);
    setCurrentMicIndex(index);
}

void SettingVideoWidget::setsoundspeaker(int value)
{
    // The label follows the slider even without an audio device; the window is notified only if
    // the engine accepted the volume, with -1 meaning it did not.
    showVolume(value);
    AudioDevice* audio = audioDevice();
    if (!audio || audio->SetSpeakerVolume(value) == -1)
        return;
    if (IxoMeeting* window = getMainWindow())
        emit window->sig_OnGuiUpdate();
}

void SettingVideoWidget::setprogressbarvalue(int value)
{
    m_micLevel->setRange(0, 32767);
    // QProgressBar ignores a value outside its range, so a report above 32767 leaves the bar where
    // it was.
    m_micLevel->setValue(value);
}

void SettingVideoWidget::startTestSpeakers(bool)
{
    // The path is joined without a separator, so appDirPath has to end in one. Its bytes are a
    // temporary, valid only until this statement ends.
    if (AudioDevice* audio = audioDevice())
        audio->PlayTestSound((appDirPath + QStringLiteral("audio_long16.pcm")).toUtf8().constData(), 7);
}

// Keeps the choice on the same camera while the indexes shift. With camera 2 chosen, unplugging 0
// makes it 1; unplugging 2 itself with two left gives the last one, 1; with none left, qMax turns
// -1 into 0. The saved videoIndex is not touched.
void SettingVideoWidget::onVideoDeviceChanged(int index, bool added)
{
    // The multi-camera page receives the same signal and handles it in this case.
    if (isMultiStreamActive())
        return;
    VideoDevice* video = videoDevice();
    if (video) {
        if (added) {
            // A camera plugged in behind the chosen one leaves the choice where it is.
            if (index <= m_cameraIndex)
                ++m_cameraIndex;
        } else if (index == m_cameraIndex) {
            m_cameraIndex = qMax(0, qMin(m_cameraIndex, video->GetCameraCount() - 1));
        } else if (index < m_cameraIndex) {
            --m_cameraIndex;
        }
    }
    m_filling = true;
    // Goes before applying because it also corrects the index: when a first camera arrives as 0,
    // the step above makes the choice 1, and the count of one brings it back to 0.
    fillDeviceLists();
    m_filling = false;
    applyDeviceSettings();
}
