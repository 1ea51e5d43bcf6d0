/*
 * Runs the video settings page, which has two modes: one camera with its own lists, or a table
 * with one row per camera for sending several at once. Showing the page fills the lists from
 * device, user record and settings; confirming writes the settings, publishes the camera records
 * in table mode and applies the capture formats. The quality, frame rate and control lists are
 * shared by all cameras, so m_previousCamera remembers whose values they show, with -1 meaning
 * that nothing may be stored from them. Border and ratio settings are common to both modes.
 */
#include "MultiVideoWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "VideoDevice.h"
#include "gui/GeneralDialog.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "tlui/tlbutton.h"
#include "tlui/tlcheckbox.h"
#include "tlui/tllabel.h"
#include "video/BannerMgr.h"
#include "video/Border.h"
#include "video/CameraTimer.h"
#include "video/NoFocusFrameDelegate.h"
#include "video/SettingsLook.h"
#include "video/VideoBorderInfo.h"
#include "video/VideoQuality.h"
#include "video/bannerDialog.h"
#include "video/videoareawidget.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// The values are the table's column positions. ColumnCount has to stay last, and clearTable relies
// on SendColumn to DefaultColumn being adjacent.
enum Column { SendColumn, DeviceColumn, NameColumn, DefaultColumn, BannerColumn, ColumnCount };

const char kHeaderSheet[] =
    "QHeaderView::section {background-color:#F0F0F0;color: black;padding-left: 4px;border: 1px solid #6c6c6c;}";
// The %1 takes the thickness of the bar, a height for the horizontal and a width for the vertical
// one.
const char kScrollSheet[] =
    "QScrollBar{background:transparent; %1}QScrollBar::handle{background:lightgray; border:2px solid transparent; "
    "border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{background:transparent;}"
    "QScrollBar::add-line{background:transparent;}";

QString multiStream()
{
    return QStringLiteral("multiStream");
}

QString selfName()
{
    SharedRef<CUser> self = getSelfUser();
    return self ? QString::fromUtf8(self->GetName()) : QString();
}

// The watched state is passed in because callers rebuild the whole camera array, and a record
// without it would lose what the previous one said.
TLVariant cameraRecord(int index, const QString& name, bool enabled, bool isDefault, bool watched)
{
    TLVariant camera(TLVariantType_Object);
    camera[UserProp::CameraIndex] = index;
    camera[UserProp::CameraName] = Utilities::QStringToTLString(name);
    camera[UserProp::CameraEnable] = enabled;
    camera[UserProp::DefaultCamera] = isDefault;
    camera["VideoStatus"] = watched;
    return camera;
}

void publishCameras(const TLVariant& cameras)
{
    TLVariant properties(TLVariantType_Object);
    properties[UserProp::MultiCamera] = cameras;
    if (CMeetingSession* session = getMeetingSession())
        session->SetUserProperty(properties, getMyUserId());
}

void announceCameraChange()
{
    if (IxoMeeting* window = getMainWindow())
        emit window->sig_OnCameraChange(getMyUserId());
}

} // namespace

MultiVideoWidget::MultiVideoWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::white, 0, 0, Qt::transparent))
    , m_captureLabel(new TLLabel(LngTexts::lng_ixomeeting_video_capture, this,
                                 SettingsLook::label(QStringLiteral("#general.label"))))
    , m_table(new QTableWidget(this))
    , m_qualityLabel(
          new TLLabel(LngTexts::lng_ixomeeting_quality, this, SettingsLook::label(QStringLiteral("#general.label"))))
    , m_cameraList(makeList({}, QString()))
    , m_qualityList(makeList({}, LngTexts::lng_ixomeeting_ratiovideo_tip))
    , m_frameList(makeList(VideoQuality::frameRates(), LngTexts::lng_ixomeeting_frame_tip))
    , m_remoteLabel(new TLLabel(LngTexts::lng_ixomeeting_remote_control, this,
                                SettingsLook::label(QStringLiteral("#general.label"))))
    , m_typeList(makeList(VideoQuality::controlTypes(), QString()))
    , m_portList(makeList(VideoQuality::controlPorts(), QString()))
    , m_bandwidthList(makeList(VideoQuality::bandwidths(), LngTexts::lng_ixomeeting_bandwidth_tip))
    , m_windowLabel(new TLLabel(LngTexts::lng_ixomeeting_video_window, this,
                                SettingsLook::label(QStringLiteral("#general.label"))))
    , m_borderWidthList(makeList({}, LngTexts::lng_border_width))
    , m_borderColor(new TLButton(this, SettingsLook::button(QStringLiteral("#general.button")),
                                 LngTexts::lng_border_color))
    , m_ratioList(makeList({QStringLiteral("16 : 9"), QStringLiteral("4 : 3")}, LngTexts::lng_ixomeeting_video_ratio))
    , m_apply(new TLButton(this, SettingsLook::button(QStringLiteral("#general.button")),
                           LngTexts::lng_ixomeeting_pushbutton_apply))
    , m_cancel(new TLButton(this, SettingsLook::button(QStringLiteral("#cancel.button")),
                            LngTexts::lng_ixomeeting_pushbutton_cancel))
    , m_multiStream(new TLButton(this, SettingsLook::button(QStringLiteral("#cancel.button")),
                                 LngTexts::lng_ixomeeting_pushbutton_multistream))
    , m_cameraIcon(SettingsLook::iconButton(this, QStringLiteral("#setting_cam"), LngTexts::lng_ixomeeting_video_tip))
    , m_controlTitle(new TLLabel(LngTexts::lng_ixomeeting_videocontrol, this,
                                 SettingsLook::label(QStringLiteral("#general.label"))))
    , m_typeLabel(new TLLabel(LngTexts::lng_ixomeeting_controltype, this,
                              SettingsLook::label(QStringLiteral("#general.label"))))
    , m_portLabel(new TLLabel(LngTexts::lng_ixomeeting_controlport, this,
                              SettingsLook::label(QStringLiteral("#general.label"))))
    , m_defaultGroup(new QButtonGroup(this))
{
    setStyleSheet(SettingsLook::comboBoxSheet(SettingsLook::scaled(12)));
    m_bandwidthList->hide();
    m_cameraList->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The caption takes position 0, so each width from 1 to 15 sits at the position of the same
    // number. That lets the stored width be used as a list position here, and the position as a
    // width in confirmCommonEnding.
    m_borderWidthList->addItem(LngTexts::lng_border_width);
    for (int width = 1; width <= 15; ++width)
        m_borderWidthList->addItem(QString::number(width));
    m_defaultGroup->setExclusive(true);

    m_borderWidthList->setCurrentIndex(getVideoBorderInfo().width);
    // A stored ratio that matches neither entry gives -1, which leaves the list without a
    // selection.
    m_ratioList->setCurrentIndex(m_ratioList->findText(
        Utilities::GetConfigValue(QStringLiteral("VideoBorder"), QStringLiteral("ratio"), QStringLiteral("16 : 9"))
            .toString()));

    connect(m_cameraList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MultiVideoWidget::videoCurrentIndexChanged);
    connect(m_apply, &TLButton::clicked, this, &MultiVideoWidget::onBtnClickSure);
    connect(m_cancel, &TLButton::clicked, this, &MultiVideoWidget::onBtnClickCannel);
    connect(m_multiStream, &TLButton::clicked, this, &MultiVideoWidget::onBtnClickMultiStream);
    connect(m_borderColor, &TLButton::clicked, this, &MultiVideoWidget::selectBorderColor);
    if (auto* dialog = qobject_cast<GeneralDialog*>(parent))
        connect(dialog, qOverload<bool>(&GeneralDialog::close), this, &MultiVideoWidget::closeClicked);
    // Each format that applyVideoFormat sets reaches the captions this way, so their font size
    // follows the new frame height.
    connect(this, &MultiVideoWidget::sig_resolutionChange, BannerMgr::getInstance(), &BannerMgr::onResolutionChange);
    updateMode();
}

QComboBox* MultiVideoWidget::makeList(const QStringList& items, const QString& tip)
{
    // Called from the constructor's initialiser list, so m_delegate must be declared ahead of the
    // lists and start as null; otherwise this test would read an uninitialised pointer. All lists
    // share the one delegate.
    if (!m_delegate)
        m_delegate = new NoFocusFrameDelegateNew(this);
    auto* list = new QComboBox(this);
    list->setItemDelegate(m_delegate);
    list->addItems(items);
    list->setToolTip(tip);
    return list;
}

VideoDevice* MultiVideoWidget::videoDevice()
{
    CMeetingSession* session = getMeetingSession();
    return session ? session->GetVideoDevice() : nullptr;
}

void MultiVideoWidget::resolutionSize(int quality, int* width, int* height)
{
    VideoQuality::resolutionSize(quality, width, height);
}

// Maps a position in the new device list to the one the same camera had before, or -1 for the
// camera just added. When camera 1 of three is removed, new positions 0 and 1 were 0 and 2; when a
// camera is added at 1, new positions 0, 1 and 2 were 0, -1 and 1.
int MultiVideoWidget::previousPosition(int camera, int changedIndex, bool added)
{
    if (camera < changedIndex)
        return camera;
    if (!added)
        return camera + 1;
    if (camera > changedIndex)
        return camera - 1;
    return -1;
}

// ---------------------------------------------------------------------------
// Mode and layout

void MultiVideoWidget::updateMode()
{
    const bool multi = isMultiStreamActive();
    m_cameraList->show();
    m_table->setVisible(multi);
    m_captureLabel->setVisible(multi);
    m_qualityLabel->setVisible(multi);
    m_typeList->show();
    m_portList->show();
    m_controlTitle->setVisible(!multi);
    m_typeLabel->setVisible(!multi);
    m_portLabel->setVisible(!multi);
    m_cameraIcon->setVisible(!multi);
    m_remoteLabel->setVisible(multi);
    m_bandwidthList->hide();
    if (multi) {
        m_multiStream->setText(LngTexts::lng_ixomeeting_pushbutton_stop_multistream);
        // The names depend on the selected camera, so the list is left empty until
        // videoCurrentIndexChanged fills it for one.
        m_qualityList->clear();
        setUpTable();
    } else {
        m_multiStream->setText(LngTexts::lng_ixomeeting_pushbutton_multistream);
    }
    if (multi)
        layOutMultiStream();
    else
        layOutSingleCamera();
    m_multiStream->hide();
    // Takes the colour in force as the starting point, so confirming without picking a colour
    // keeps it.
    m_pendingColor = getVideoBorderInfo().color;
}

void MultiVideoWidget::setUpTable()
{
    m_table->setColumnCount(ColumnCount);
    m_table->setHorizontalHeaderLabels({LngTexts::lng_ixomeeting_multistream_select,
                                        LngTexts::lng_ixomeeting_multistream_devicename,
                                        LngTexts::lng_ixomeeting_multistream_videoname,
                                        LngTexts::lng_ixomeeting_multistream_status, LngTexts::lng_banner_banner});
    m_table->horizontalHeader()->setStyleSheet(QString::fromLatin1(kHeaderSheet));
    m_table->verticalHeader()->setStyleSheet(QString::fromLatin1(kHeaderSheet));
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->horizontalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollSheet).arg(QStringLiteral("height:10px;")));
    m_table->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollSheet).arg(QStringLiteral("width: 10px;")));
}

// The button row hangs on the widget's height, so a resize has to lay the page out again.
void MultiVideoWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    if (isMultiStreamActive())
        layOutMultiStream();
    else
        layOutSingleCamera();
}

void MultiVideoWidget::layOutMultiStream()
{
    using Item = SettingsLook::RowItem;
    SettingsLook::placeRow(60, 10, {Item{m_captureLabel, 60, 30}});
    m_table->setGeometry(SettingsLook::scaledRect(60, 55, 450, 120));
    // The division drops a remainder, which the last column takes up because setUpTable lets the
    // last section stretch.
    for (int column = 0; column < ColumnCount; ++column)
        m_table->setColumnWidth(column, m_table->width() / ColumnCount);
    SettingsLook::placeRow(60, 190, {Item{m_qualityLabel, 100, 30}, Item{m_cameraList, 150, 30, 10},
                                     Item{m_qualityList, 70, 30, 10}, Item{m_frameList, 90, 30, 10}});
    SettingsLook::placeRow(60, 230, {Item{m_remoteLabel, 100, 30}});
    SettingsLook::placeRowAfter(m_cameraList, 10, 230, {Item{m_typeList, 120, 30}, Item{m_portList, 80, 30, 10}});
    SettingsLook::placeRow(60, 280, {Item{m_windowLabel, 100, 30}, Item{m_borderWidthList, 100, 30, 10},
                                     Item{m_borderColor, 55, 30, 10}, Item{m_ratioList, 80, 30, 10}});
    layOutButtons();
}

void MultiVideoWidget::layOutSingleCamera()
{
    using Item = SettingsLook::RowItem;
    SettingsLook::placeRow(60, 30, {Item{m_cameraIcon, 30, 30}, Item{m_cameraList, 200, 30, 10},
                                    Item{m_qualityList, 100, 30, 20}, Item{m_frameList, 90, 30, 10}});
    SettingsLook::placeRow(60, 75, {Item{m_controlTitle, 90, 30}});
    SettingsLook::placeRow(60, 115, {Item{m_typeLabel, 55, 30}, Item{m_typeList, 150, 30, 10},
                                     Item{m_portLabel, 40, 30, 20}, Item{m_portList, 150, 30, 10}});
    SettingsLook::placeRow(60, 165, {Item{m_windowLabel, 55, 30}, Item{m_borderWidthList, 150, 30, 10},
                                     Item{m_borderColor, 55, 30, 10}, Item{m_ratioList, 80, 30, 10}});
    layOutButtons();
}

void MultiVideoWidget::layOutButtons()
{
    using Item = SettingsLook::RowItem;
    // The rows are given in unscaled units, so the real height is divided by the factor first. A
    // height of 600 at factor 1.5 gives 400, and the buttons start at 335.
    const int y = int(height() / scaleFactor) - 65;
    SettingsLook::placeRow(60, y, {Item{m_apply, 70, 32}, Item{m_cancel, 70, 32, 20}, Item{m_multiStream, 70, 32, 20}});
}

// ---------------------------------------------------------------------------
// Filling

void MultiVideoWidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    if (isMultiStreamActive())
        fillTable();
    else
        fillCameraList();
    // With this switch on, the quality comes from getVideoType and neither list is written to the
    // settings, so both are shown but locked.
    if (isFeatureSwitch21()) {
        m_qualityList->setEnabled(false);
        m_frameList->setEnabled(false);
    }
}

void MultiVideoWidget::hideEvent(QHideEvent* event)
{
    TLWidget::hideEvent(event);
    clearTable();
}

void MultiVideoWidget::clearTable()
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // A row without a check box was not filled by addCameraRow, so there is no radio button to
        // take out of the group.
        if (!m_table->cellWidget(row, SendColumn))
            continue;
        if (QRadioButton* radio = rowDefaultButton(row))
            m_defaultGroup->removeButton(radio);
        // The view deletes a removed cell widget itself.
        for (int column = SendColumn; column <= DefaultColumn; ++column)
            m_table->removeCellWidget(row, column);
    }
    // The keys point to the check boxes just removed, so the map must not outlive them.
    m_rowMap.clear();
}

void MultiVideoWidget::fillTable()
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    // Clearing and refilling the camera list runs videoCurrentIndexChanged. With -1 that handler
    // skips its storing step, which would otherwise save the positions of lists in the middle of
    // being refilled.
    m_previousCamera = -1;
    m_cameraList->clear();
    VideoDevice* device = session->GetVideoDevice();
    if (!device)
        return;
    clearTable();
    // A negative camera count is treated as no camera, since it serves as row count and loop
    // limit.
    const int count = qMax(0, device->GetCameraCount());
    m_table->setRowCount(count);
    for (const auto& camera : VideoQuality::namedCameras(device)) {
        m_cameraList->addItem(camera.second, camera.first);
        addCameraRow(camera.first, camera.second);
    }
    m_cameraList->setCurrentIndex(0);
    if (isFeatureSwitch21())
        m_qualityList->setCurrentIndex(getVideoType());
    else
        m_qualityList->setCurrentIndex(
            qMin(VideoQuality::devOption(QStringLiteral("videoSize"), 0, 0), m_qualityList->count() - 1));
    m_frameList->setCurrentIndex(VideoQuality::devOption(QStringLiteral("frameIndex"), 0, 1));

    SharedRef<CUser> self = getSelfUser();
    // Without a user record the rows keep what addCameraRow gave them: the first camera sends and
    // is the default one.
    if (!self)
        return;
    for (int i = 0; i < count; ++i) {
        TLCheckBox* box = rowCheckBox(i);
        // A row stays without widgets when namedCameras returned no entry for that camera.
        if (!box)
            continue;
        if (isCameraEnabled(self, unsigned(i))) {
            box->setChecked(true);
            rowNameEdit(i)->setText(QString::fromStdString(getCameraName(self, unsigned(i))));
            rowDefaultButton(i)->setChecked(isDefaultCamera(self, unsigned(i)));
        } else {
            box->setChecked(false);
        }
    }
}

void MultiVideoWidget::addCameraRow(int row, const QString& deviceName)
{
    auto* box = new TLCheckBox(nullptr, QString());
    SettingsLook::scalePictures(box);
    // Set before the connection is made, so that the initial state does not run onCheckClick,
    // which expects the row in m_rowMap.
    box->setChecked(row == 0);
    connect(box, &TLButton::toggled, this, &MultiVideoWidget::onCheckClick);
    m_rowMap.insert(box, row);

    auto* device = new QLabel(deviceName);
    device->setTextFormat(Qt::PlainText); // device names come from the system
    // For a user called Ann, row 2 starts as "Ann_2"; without a user record it is "_2".
    auto* name = new QLineEdit(selfName() + QLatin1Char('_') + QString::number(row));

    auto* radio = new QRadioButton(LngTexts::lng_ixomeeting_multistream_default);
    radio->setStyleSheet(SettingsLook::radioButtonSheet());
    // The row serves as the button's id, which is how onRadioClick gets from checkedId() back to
    // the row.
    m_defaultGroup->addButton(radio, row);
    radio->setChecked(row == 0);
    // The clicked signal comes from the user only. Changing the radio button with setChecked, as
    // onCheckClick does, therefore does not lead back into onRadioClick.
    connect(radio, &QRadioButton::clicked, this, &MultiVideoWidget::onRadioClick);

    auto* banner = new TLButton(nullptr, SettingsLook::button(QStringLiteral("#cancel.button")), LngTexts::lng_banner_set);
    connect(banner, &TLButton::clicked, this, [row] { (new bannerDialog(row, nullptr))->show(); });

    // The table takes ownership of the cell widgets, which is why they are created without a
    // parent.
    m_table->setCellWidget(row, SendColumn, box);
    m_table->setCellWidget(row, DeviceColumn, device);
    m_table->setCellWidget(row, NameColumn, name);
    m_table->setCellWidget(row, DefaultColumn, radio);
    m_table->setCellWidget(row, BannerColumn, banner);
}

void MultiVideoWidget::fillCameraList()
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    m_cameraList->clear();
    VideoDevice* device = session->GetVideoDevice();
    if (!device)
        return;
    // The remembered camera may have been unplugged since, so the first one takes over.
    if (m_cameraIndex >= device->GetCameraCount())
        m_cameraIndex = 0;
    for (const auto& camera : VideoQuality::namedCameras(device))
        m_cameraList->addItem(camera.second, camera.first);
    m_cameraList->setCurrentIndex(m_cameraIndex);
    // These three come after the camera selection, because the list's change handler loads that
    // camera's stored positions into them and would overwrite the remembered ones.
    m_frameList->setCurrentIndex(m_frameIndex);
    m_typeList->setCurrentIndex(m_control.protocol());
    m_portList->setCurrentIndex(m_control.port());
    update();
}

// Returns null for a row outside the table or without widgets, as qobject_cast passes a null
// pointer through. The two accessors below behave alike, and callers rely on it.
TLCheckBox* MultiVideoWidget::rowCheckBox(int row) const
{
    return qobject_cast<TLCheckBox*>(m_table->cellWidget(row, SendColumn));
}

QLineEdit* MultiVideoWidget::rowNameEdit(int row) const
{
    return qobject_cast<QLineEdit*>(m_table->cellWidget(row, NameColumn));
}

QRadioButton* MultiVideoWidget::rowDefaultButton(int row) const
{
    return qobject_cast<QRadioButton*>(m_table->cellWidget(row, DefaultColumn));
}

// ---------------------------------------------------------------------------
// Camera list, engine

void MultiVideoWidget::storeListPositionIfChanged(const QString& key, int camera, int defaultValue, QComboBox* list)
{
    // A missing setting counts as defaultValue, so a list standing at that position writes
    // nothing.
    if (VideoQuality::devOption(key, camera, defaultValue) != list->currentIndex())
        VideoQuality::setDevOption(key, camera, list->currentIndex());
}

// Runs for changes made by code as well as by the user: clearing the list, adding its first item
// and setCurrentIndex all end up here.
void MultiVideoWidget::videoCurrentIndexChanged(int)
{
    const int previous = m_previousCamera;
    // The lists still show the previous camera's values at this point. They have to be stored
    // before the quality list is cleared, since its position is lost with its items.
    if (previous >= 0) {
        if (!isFeatureSwitch21()) {
            storeListPositionIfChanged(QStringLiteral("videoSize"), previous, 0, m_qualityList);
            storeListPositionIfChanged(QStringLiteral("frameIndex"), previous, 1, m_frameList);
        }
        storeListPositionIfChanged(QStringLiteral("comType"), previous, 1, m_typeList);
        storeListPositionIfChanged(QStringLiteral("comPort"), previous, 1, m_portList);
    }
    m_qualityList->clear();
    // This is the call caused by emptying the camera list; there is no camera whose values could
    // be loaded.
    if (m_cameraList->count() == 0)
        return;
    const int camera = m_cameraList->currentIndex();
    m_qualityList->addItems(VideoQuality::qualityNames(videoDevice(), camera, false));
    m_typeList->setCurrentIndex(VideoQuality::devOption(QStringLiteral("comType"), camera, 0));
    m_portList->setCurrentIndex(VideoQuality::devOption(QStringLiteral("comPort"), camera, 0));
    // From here on the lists belong to this camera, and the next change stores them under its
    // number.
    m_previousCamera = camera;
    if (isFeatureSwitch21()) {
        m_qualityList->setCurrentIndex(getVideoType());
    } else {
        // The stored quality may exceed what this camera offers: a stored 3 with only two names
        // selects position 1. With no names at all the result is -1, no selection.
        m_qualityList->setCurrentIndex(
            qMin(VideoQuality::devOption(QStringLiteral("videoSize"), camera, 0), m_qualityList->count() - 1));
        m_frameList->setCurrentIndex(VideoQuality::devOption(QStringLiteral("frameIndex"), camera, 1));
    }
}

// Works from the stored settings rather than from the selected list positions, so callers must
// store a new choice before calling it.
void MultiVideoWidget::applyVideoFormat(int cameraIndex)
{
    VideoDevice* device = videoDevice();
    if (!device)
        return;
    const int quality = VideoQuality::devOption(QStringLiteral("videoSize"), cameraIndex, 0);
    // Only the value used is capped to the camera's best quality; the setting itself keeps the
    // higher wish.
    const QSize size = VideoQuality::captureSize(qMin(quality, maxResolutionIndex(device, cameraIndex)));
    if (isFeatureSwitch21()) {
        const QSize profile = VideoQuality::captureSize(getVideoType());
        if (profile == QSize(1280, 720))
            device->SetProfileSize(1080, 720);
        else
            device->SetProfileSize(profile.width(), profile.height());
    }
    const int frame = VideoQuality::devOption(QStringLiteral("frameIndex"), cameraIndex, 1);
    int fps = m_frameList->itemText(frame).toInt();
    // A position outside the list gives an empty text and so 0, which could not serve as a frame
    // rate.
    if (fps == 0)
        fps = 10;
    device->SetCaptureFormat(cameraIndex, size.width(), size.height(), fps);
    // BannerMgr replaces its cached height on this signal and sends the caption again in the
    // matching font size.
    emit sig_resolutionChange(cameraIndex, size.width(), size.height());
}

// Loads the stored choices into the members that the single-camera page later compares with,
// rebuilds the quality names and applies the format to the cameras in use: all of them in table
// mode, otherwise just the selected one.
void MultiVideoWidget::onInitResolution()
{
    if (!isMultiStreamActive())
        m_cameraIndex = VideoQuality::devOption(QStringLiteral("videoIndex"), -1, 0);
    m_qualityIndex = VideoQuality::devOption(QStringLiteral("videoSize"), 0, 0);
    m_frameIndex = isFeatureSwitch21() ? 1 : VideoQuality::devOption(QStringLiteral("frameIndex"), 0, 1);

    VideoDevice* device = videoDevice();
    const int count = device ? device->GetCameraCount() : 0;
    m_qualityList->clear();
    m_qualityList->addItems({LngTexts::lng_ixomeeting_definition_fluent, LngTexts::lng_ixomeeting_definition_middle});
    if (isFeatureSwitch10() && device) {
        // Starts at 1 because the two lower qualities are offered in any case. The loop ends as
        // soon as a camera exceeds 2, since no further name can follow: with best qualities 1, 3
        // and 2 the third camera is not asked, and both extra names are added.
        int best = 1;
        for (int i = 0; i < count && best <= 2; ++i)
            best = qMax(best, maxResolutionIndex(device, i));
        if (best > 1)
            m_qualityList->addItem(LngTexts::lng_ixomeeting_definition_high);
        if (best > 2)
            m_qualityList->addItem(LngTexts::lng_ixomeeting_definition_bighigh);
    }
    if (device) {
        // Also covers a count of 0, where the index falls back to 0.
        if (m_cameraIndex >= count)
            m_cameraIndex = 0;
        // A stored -1 stands for no choice of its own and is replaced by the current video type.
        if (m_qualityIndex == -1)
            m_qualityIndex = getVideoType();
    }
    m_frameList->setCurrentIndex(m_frameIndex);
    if (isMultiStreamActive()) {
        for (int i = 0; i < count; ++i)
            applyVideoFormat(i);
    } else {
        applyVideoFormat(m_cameraIndex);
    }
}

// ---------------------------------------------------------------------------
// Table rules

int MultiVideoWidget::rowOfCheckedBox(int skipRow) const
{
    // Finds the lowest checked row other than skipRow; -1 means that no such row exists.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        TLCheckBox* box = rowCheckBox(row);
        if (row != skipRow && box && box->isChecked())
            return row;
    }
    return -1;
}

int MultiVideoWidget::checkedBoxCount() const
{
    int count = 0;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (TLCheckBox* box = rowCheckBox(row); box && box->isChecked())
            ++count;
    return count;
}

// Keeps two rules of the table: at least one camera sends, and the default camera is one that
// sends. The toggled signal also comes from setChecked, so the handler can run again from within
// itself and from fillTable.
void MultiVideoWidget::onCheckClick(bool checked)
{
    auto* box = qobject_cast<TLCheckBox*>(sender());
    if (!box || !m_rowMap.contains(box))
        return;
    const int row = m_rowMap.value(box);
    if (!checked) {
        // The box that sent the signal is already unchecked here, so the search can only find
        // other rows.
        const int first = rowOfCheckedBox();
        if (first < 0) {
            // This runs the handler a second time with checked set; it then counts one checked box
            // and makes that row the default.
            box->setChecked(true); // one camera always sends
        } else if (QRadioButton* radio = rowDefaultButton(row); radio && radio->isChecked()) {
            // The default passes to the lowest row still sending: with rows 0 and 2 checked and 2
            // the default, unchecking 2 makes row 0 the default.
            rowDefaultButton(first)->setChecked(true);
        }
        return;
    }
    // A count of 1 can only be the box just checked, so no other row is left to be the default.
    if (checkedBoxCount() == 1) {
        if (QRadioButton* radio = rowDefaultButton(row))
            radio->setChecked(true);
    }
}

void MultiVideoWidget::onRadioClick()
{
    // Making a camera the default also makes it send. Without a checked radio button the id is -1,
    // for which rowCheckBox returns null.
    if (TLCheckBox* box = rowCheckBox(m_defaultGroup->checkedId()))
        box->setChecked(true);
}

// ---------------------------------------------------------------------------
// Device changes

void MultiVideoWidget::onVideoDeviceChanged(int index, bool added)
{
    // Rebuilds the published camera array after the device positions have shifted. The device
    // already has the new order while the user record still has the old one, and previousPosition
    // links the two.
    VideoDevice* device = videoDevice();
    SharedRef<CUser> self = getSelfUser();
    if (!isMultiStreamActive() || !device || !self)
        return;
    bool wasDefault = false;
    if (!added) {
        // Read before the new array is published, as afterwards this position would describe
        // another camera.
        wasDefault = isDefaultCamera(self, unsigned(index));
        if (isCameraWatched(self, index)) {
            if (IxoMeeting* window = getMainWindow())
                emit window->signal_controlVideo(getMyUserId(), index, false);
        }
    }
    const int count = qMax(0, device->GetCameraCount());
    TLVariant cameras(TLVariantType_Array);
    for (int i = 0; i < count; ++i) {
        const int old = previousPosition(i, index, added);
        // These are the values for a camera just added: its device name, not sending, not default,
        // not watched. A camera that was there before takes all four from its old record instead.
        QString name = VideoQuality::cameraName(device, i);
        bool enabled = false;
        bool isDefault = false;
        bool watched = false;
        if (old >= 0) {
            enabled = isCameraEnabled(self, unsigned(old));
            isDefault = isDefaultCamera(self, unsigned(old));
            name = QString::fromStdString(getCameraName(self, unsigned(old)));
            watched = isCameraWatched(self, old);
        }
        // If the default camera was removed, the one now at position 0 takes its place. Removing
        // default camera 0 of two moves the other from 1 to 0 and makes it the default.
        if (wasDefault && i == 0)
            isDefault = true;
        // An empty name in this setting marks a camera that does not send, the same convention
        // confirmMultiStream follows.
        Utilities::SetConfigValue(multiStream(), QStringLiteral("videoIndex") + QString::number(i),
                                  enabled ? name : QString());
        if (isDefault)
            Utilities::SetConfigValue(multiStream(), QStringLiteral("m_DefaultCamera"), i);
        cameras[unsigned(i)] = cameraRecord(i, name, enabled, isDefault, watched);
    }
    if (cameras.Size() > 0) {
        publishCameras(cameras);
        announceCameraChange();
        Utilities::SetConfigValue(QStringLiteral("multiStreamCount"), QStringLiteral("videoCount"), count);
    }
    // A hidden page needs no refill now, because showEvent does it when the page is opened.
    if (!isHidden()) {
        clearTable();
        fillTable();
    }
}

// ---------------------------------------------------------------------------
// Confirm and cancel

void MultiVideoWidget::onBtnClickSure(bool)
{
    if (isMultiStreamActive())
        confirmMultiStream();
    else
        confirmSingleCamera();
}

// Goes through the table once and does everything for a row in turn: store its settings, add its
// record to the array, apply its format and restart its control. The array is published only after
// the last row, so others get one complete update.
void MultiVideoWidget::confirmMultiStream()
{
    if (m_cameraList->currentIndex() != m_cameraIndex) {
        m_cameraIndex = m_cameraList->currentIndex();
        VideoQuality::setDevOption(QStringLiteral("videoIndex"), -1, m_cameraIndex);
    }
    SharedRef<CUser> self = getSelfUser();
    const bool storeFormats = !isFeatureSwitch21();
    const int rows = m_table->rowCount();
    TLVariant cameras(TLVariantType_Array);
    for (int i = 0; i < rows; ++i) {
        TLCheckBox* box = rowCheckBox(i);
        QLineEdit* nameEdit = rowNameEdit(i);
        const bool watched = isCameraWatched(self, i);
        // Rows that do not send get a record too, which keeps each array position equal to the
        // camera's index.
        if (!box || !box->isChecked()) {
            Utilities::SetConfigValue(multiStream(), QStringLiteral("videoIndex") + QString::number(i), QString());
            cameras[unsigned(i)] = cameraRecord(i, nameEdit ? nameEdit->text() : QString(), false, false, watched);
            continue;
        }
        QString name = nameEdit->text();
        // The stored name must not be empty for a sending camera, because empty means not sending
        // in that setting.
        if (name.isEmpty())
            name = selfName() + QLatin1Char('_') + QString::number(i);
        Utilities::SetConfigValue(multiStream(), QStringLiteral("videoIndex") + QString::number(i), name);
        // The lists below the table hold the values of one camera only. The other rows read theirs
        // from the settings, where videoCurrentIndexChanged put them when the user moved on to
        // another camera.
        const bool shown = i == m_cameraIndex;
        const int quality =
            shown ? m_qualityList->currentIndex() : VideoQuality::devOption(QStringLiteral("videoSize"), i, 0);
        if (storeFormats)
            VideoQuality::setDevOption(QStringLiteral("videoSize"), i, quality);
        if (quality != m_qualityList->currentIndex())
            emit sig_ratioChange(quality);
        const int frame =
            shown ? m_frameList->currentIndex() : VideoQuality::devOption(QStringLiteral("frameIndex"), i, 1);
        if (storeFormats)
            VideoQuality::setDevOption(QStringLiteral("frameIndex"), i, frame);
        if (shown) {
            VideoQuality::setDevOption(QStringLiteral("comType"), i, m_typeList->currentIndex());
            VideoQuality::setDevOption(QStringLiteral("comPort"), i, m_portList->currentIndex());
        }
        // The radio button exists whenever the check box does, since addCameraRow sets both.
        const bool isDefault = rowDefaultButton(i)->isChecked();
        if (isDefault)
            Utilities::SetConfigValue(multiStream(), QStringLiteral("m_DefaultCamera"), i);
        cameras[unsigned(i)] = cameraRecord(i, name, true, isDefault, watched);
        // This and the next call read the settings again, so they must follow the writes above.
        applyVideoFormat(i);
        startCameraControl(i);
    }
    if (cameras.Size() > 0) {
        if (self) {
            publishCameras(cameras);
            if (CMeetingSession* session = getMeetingSession())
                session->SetUserCameraList(getMyUserId(), cameras, 0);
            announceCameraChange();
        }
        Utilities::SetConfigValue(QStringLiteral("multiStreamCount"), QStringLiteral("videoCount"), rows);
    }
    // The values are stored now; with -1 the next refill does not take the lists for unsaved
    // changes of the old camera.
    m_previousCamera = -1;
    emit sig_click(true);
    confirmCommonEnding();
}

// Stores only the positions that differ from the remembered ones, but applies the format each
// time, even if nothing changed.
void MultiVideoWidget::confirmSingleCamera()
{
    // The camera is settled first, because quality and frame rate are stored under the index
    // chosen here.
    if (m_cameraList->currentIndex() != m_cameraIndex) {
        m_cameraIndex = m_cameraList->currentIndex();
        VideoQuality::setDevOption(QStringLiteral("videoIndex"), -1, m_cameraIndex);
    }
    const bool storeFormats = !isFeatureSwitch21();
    if (m_qualityList->currentIndex() != m_qualityIndex) {
        m_qualityIndex = m_qualityList->currentIndex();
        if (storeFormats)
            VideoQuality::setDevOption(QStringLiteral("videoSize"), m_cameraIndex, m_qualityIndex);
        emit sig_ratioChange(m_qualityIndex);
    }
    if (m_frameList->currentIndex() != m_frameIndex) {
        m_frameIndex = m_frameList->currentIndex();
        if (storeFormats)
            VideoQuality::setDevOption(QStringLiteral("frameIndex"), m_cameraIndex, m_frameIndex);
    }
    applyVideoFormat(m_cameraIndex);

    // Closing the control returns port 0, so choosing protocol 0 while port 3 is selected also
    // sets the port list back to 0.
    m_portList->setCurrentIndex(m_control.apply(m_typeList->currentIndex(), m_portList->currentIndex()));
    emit sig_click(true);
    confirmCommonEnding();
}

void MultiVideoWidget::confirmCommonEnding()
{
    const QString ratio = m_ratioList->currentText();
    Utilities::SetConfigValue(QStringLiteral("VideoBorder"), QStringLiteral("ratio"), ratio);
    if (IxoMeeting* main = getMainWindow()) {
        if (videoareawidget* area = main->getVideoAreaWidget())
            area->onRatioChanged(ratio);
    }
    // This is the shared record that new borders read in their constructor, so changing it covers
    // tiles opened later. Existing borders hold copies and need the two static calls, and save()
    // comes last, once both values are set.
    VideoBorderInfo& border = getVideoBorderInfo();
    border.color = m_pendingColor;
    border.width = m_borderWidthList->currentIndex();
    Border::setColorAll(border.color);
    Border::setWidthAll(border.width);
    border.save();
}

void MultiVideoWidget::onBtnClickCannel(bool)
{
    // Positions left unconfirmed in the lists are not stored when the next opening refills them.
    m_previousCamera = -1;
    // Confirming sends the same signal with the same value, so a receiver cannot tell the two
    // apart by it.
    emit sig_click(true);
}

void MultiVideoWidget::closeClicked(bool)
{
    // Closing the surrounding dialog counts as a cancel for the lists; no signal is needed, since
    // the dialog is already closing.
    m_previousCamera = -1;
}

void MultiVideoWidget::onBtnClickMultiStream(bool)
{
    setMultiStreamEnabled(!isMultiStreamActive());
    // The mode is asked for again after the switch, so the stored value is the new state;
    // updateMode then builds the page from it.
    Utilities::SetConfigValue(multiStream(), QStringLiteral("m_MutliCameraEnable"), isMultiStreamActive());
    updateMode();
}

void MultiVideoWidget::selectBorderColor(bool)
{
    const QColor chosen = QColorDialog::getColor(getVideoBorderInfo().color, nullptr, QString());
    // A cancelled colour dialog returns an invalid colour, which leaves the earlier pick in place.
    // The pick stays pending and reaches the tiles only through confirmCommonEnding.
    if (chosen.isValid())
        m_pendingColor = chosen;
}
