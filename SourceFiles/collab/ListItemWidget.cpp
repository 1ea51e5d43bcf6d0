/*
 * Turns the state of a user or camera into the pictures, tips and buttons of one list row, and
 * turns clicks on that row into session calls or signals of the main window. bindItem fills the
 * whole row; the setters refresh single parts by choosing a picture name, scaling the picture and
 * handing it to a button, the base item or paintEvent. No user object is kept: the row stores a
 * user id and a camera index, and methods that need the user look it up again and stop when it is
 * gone. Clicks and menu entries share the same slots, so a slot such as doAllowSpeak checks rights
 * and state itself rather than relying on the menu.
 */
#include "ListItemWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "VideoDevice.h"
#include "collab/AttendeeIcons.h"
#include "collab/userlistwidget.h"
#include "gui/BubbleWidget.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/MeetingWebApi.h"
#include "meeting/RenameDlg.h"
#include "network/WebApiClient.h"
#include "platform/DebugOutput.h"
#include "tlui/tllistwidget.h"
#include "video/videoareawidget.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

const QString kPlainButton = QStringLiteral("QPushButton{border:none;background-color:transparent;}");
// Appended to kPlainButton for a button that should react to the pointer. setMicState leaves it
// out where the local user may not act.
const QString kHoverButton =
    QStringLiteral("QPushButton::hover{border-radius:2px;border:outset;border-width:1px;border-color:white;}");
const QString kMenuLook = QStringLiteral(
    "QMenu{background-color:rgb(47,54,67);color:rgb(255,255,255);border:1px solid rgb(47,54,67);padding:4px 0px;}"
    "QMenu::item{padding:5px 24px 5px 16px;}"
    "QMenu::item:selected{background-color:rgb(42,178,241);}");

// One set of context menus for the whole process, released when the next
// one is built.
QPointer<QMenu> g_menus[3];

// deleteLater, not delete: an old menu may still be on the call stack, inside exec or one of its
// actions. Submenus are released one by one because QMenu::addMenu does not take ownership of
// them. A QPointer turns null by itself if its menu has already been destroyed.
void releaseMenus()
{
    for (QPointer<QMenu>& menu : g_menus) {
        if (menu)
            menu->deleteLater();
        menu = nullptr;
    }
}

// The microphone rule: people may act on their own row, a chairman on any row. Without a local
// user the answer is no, so callers can pass getSelfUser() unchecked.
bool mayActFor(const SharedRef<CUser>& self, int userId)
{
    return self && (self->GetUserId() == userId || isChairman(self));
}

} // namespace

ListItemWidget::ListItemWidget(QWidget* parent, bool selectMode)
    : TLListWidgetItem(parent),
      m_micButton(new QPushButton(this)),
      m_cameraButton(new QPushButton(this)),
      m_markButton(new QPushButton(this)),
      m_selectMode(selectMode)
{
    const int icon = scaledPixels(18);
    m_micButton->setIconSize(QSize(icon, icon));
    m_micButton->setFocusPolicy(Qt::NoFocus);
    setMicButtonLook(kPlainButton, QString());
    m_markButton->setIconSize(QSize(icon, icon));
    m_markButton->setFocusPolicy(Qt::NoFocus);
    // Stays hidden: paintEvent draws the camera picture straight onto the row, so a click on the
    // picture reaches mousePressEvent and opens the video from there. The mark button, in
    // contrast, appears with the first valid setMarked.
    m_cameraButton->hide();
    m_markButton->hide();
    connect(m_micButton, &QPushButton::clicked, this, &ListItemWidget::micClicked);
    connect(m_cameraButton, &QPushButton::clicked, this, &ListItemWidget::cameraClicked);
    connect(m_markButton, &QPushButton::clicked, this, &ListItemWidget::signClicked);
    connectVideoArea();
    setVideoState(false, false);
    m_marked = false;
}

// Called from the constructor alone, so the main window and its video area must exist by then for
// the row to follow these signals. Qt drops the connections when either side is destroyed.
void ListItemWidget::connectVideoArea()
{
    IxoMeeting* window = getMainWindow();
    videoareawidget* area = window ? window->getVideoAreaWidget() : nullptr;
    if (!area)
        return;
    connect(area, &videoareawidget::sig_manualSyncChange, this, &ListItemWidget::onManualSyncChange);
    connect(area, &videoareawidget::sig_onDais, this, &ListItemWidget::onDias);
}

void ListItemWidget::setName(const QString& name)
{
    m_name = name;
    setText(name);
}

void ListItemWidget::setUserId(int userId)
{
    m_userId = userId;
}

// The order matters: the ids and m_extraCamera must be set before the state setters, which look
// the user up by m_userId and compare camera indexes. With default camera 0, binding index 2 makes
// an extra camera row: it shows the camera's name and the ExtraCamera role, and its microphone
// stays hidden. A null user leaves the row as it was.
void ListItemWidget::bindItem(SharedRef<CUser> user, int cameraIndex)
{
    if (!user)
        return;
    m_userId = user->GetUserId();
    m_cameraIndex = cameraIndex;
    m_defaultCameraIndex = getDefaultCameraIndex(user);
    m_extraCamera = cameraIndex != m_defaultCameraIndex;
    setName(m_extraCamera ? QString::fromStdString(getCameraName(user, unsigned(cameraIndex)))
                          : QString::fromUtf8(user->GetName()));
    setVideoState(isCameraWatched(user, cameraIndex), user->HasVideo());
    setMicState(getAudioStatus(user), user->HasAudio());
    setUserIcon(m_extraCamera ? UserRole::ExtraCamera : user->GetRole(), user->GetType(), getControlStatus(user));
}

void ListItemWidget::setVideoState(bool watched, bool hasCamera)
{
    SharedRef<CUser> user = getUserById(m_userId);
    if (!user)
        return;
    if (hasCamera && isFeatureSwitch01()) {
        bool multi = false;
        // Looks for one enabled camera besides the default one, and stops at the first found.
        const int count = getCameraCount(user);
        for (int i = 0; i < count && !multi; ++i)
            multi = !isDefaultCamera(user, unsigned(i)) && isCameraEnabled(user, unsigned(i));
        bool focus = false;
        if (IxoMeeting* window = getMainWindow()) {
            focus = (window->getFocusUserId() == m_userId && window->getFocusVideoId() == m_cameraIndex)
                    || (window->getSipVideoUserId() == m_userId && window->getSipVideoId() == m_cameraIndex);
        }
        // Set only on the default camera's row. With three cameras, default 0 and camera 2
        // enabled, the row of camera 0 gets true and the row of camera 2 gets false.
        const bool multiMain = count >= 2 && m_cameraIndex == m_defaultCameraIndex && multi;
        m_cameraName = AttendeeIcons::camera(multiMain, focus, watched);
        m_cameraOn = watched;
        // Manual sync only shows on a watched camera, and it is forgotten as soon as the camera is
        // no longer watched. Watching it again therefore starts with the normal picture.
        if (m_cameraOn && m_manualSync)
            m_cameraName = AttendeeIcons::manualSyncCamera();
        if (!m_cameraOn)
            m_manualSync = false;
        m_cameraPicture = AttendeeIcons::toWidth(m_cameraName, scaledPixels(18));
    } else {
        m_cameraName.clear();
        m_cameraPicture = QPixmap();
    }
    setChecked(m_cameraOn);
    // The camera picture belongs to no child widget, so a change becomes visible only through a
    // repaint of the row.
    update();
}

void ListItemWidget::setMicButtonLook(const QString& styleSheet, const QString& tip)
{
    // Rows are bound on every re-sort, and a style sheet is parsed again on
    // every set: only changes are passed on.
    if (styleSheet != m_micStyleSheet) {
        m_micStyleSheet = styleSheet;
        m_micButton->setStyleSheet(styleSheet);
    }
    if (m_micButton->toolTip() != tip)
        m_micButton->setToolTip(tip);
}

// Equal cache keys mean equal pixels, so the icon is set only when the key changes. The stored key
// starts at -1, while a null pixmap has key 0, so even a first null picture is passed on.
void ListItemWidget::showMicPicture(const QPixmap& picture, bool visible)
{
    if (picture.cacheKey() != m_micButtonPicture) {
        m_micButtonPicture = picture.cacheKey();
        m_micButton->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    }
    // isHidden tells the button's own flag. isVisible would also be false while the list around it
    // is hidden, and would ask for the change again on every bind.
    if (m_micButton->isHidden() == visible)
        m_micButton->setVisible(visible);
}

void ListItemWidget::setMicState(int audioStatus, bool hasMicrophone)
{
    QString tip;
    if (hasMicrophone) {
        // A level is kept only while speaking or waiting. Resetting it here makes the next
        // non-zero level count as a change in onSetMicValue.
        if (audioStatus != SpeakStatus::Speaking && audioStatus != SpeakStatus::Waiting)
            m_micLevel = 0;
        m_micName = AttendeeIcons::microphone(audioStatus);
        tip = AttendeeIcons::microphoneTip(audioStatus);
        m_micPicture = AttendeeIcons::toHeight(m_micName, scaledPixels(18));
        // Audio belongs to the user, not to a camera, so the row of the default camera shows it
        // and the rows of further cameras do not.
        showMicPicture(m_micPicture, !(m_extraCamera && m_cameraIndex != m_defaultCameraIndex));
    } else {
        m_micName.clear();
        m_micPicture = QPixmap();
        showMicPicture(m_micPicture, false);
    }
    SharedRef<CUser> self = getSelfUser();
    if (!self)
        return;
    // Hover frame and tip come together, and only where a click would be acted on; elsewhere the
    // picture is plain information. Without a local user the method has already returned and the
    // old look stays.
    if (mayActFor(self, m_userId))
        setMicButtonLook(kPlainButton + QString(8, QLatin1Char('\t')) + kHoverButton, tip);
    else
        setMicButtonLook(kPlainButton, QString());
}

void ListItemWidget::setUserIcon(int role, int type, int controlStatus)
{
    m_shownRole = role;
    // The name now shown goes in along with the new state, so m_identityName must still hold the
    // last result at this point.
    m_identityName = AttendeeIcons::identity(role, type, controlStatus, m_identityName);
    m_identityPicture = AttendeeIcons::toWidth(m_identityName, scaledPixels(30));
    setIcon(m_identityPicture);
}

// Both valid states show the button; they differ in the picture and in m_marked, which toggleVideo
// reads later. Any other value returns before the picture or the button is touched.
void ListItemWidget::setMarked(int state)
{
    if (state == 0) {
        m_markName = AttendeeIcons::mark(false, false);
        m_marked = false;
    } else if (state == 1) {
        m_markName = AttendeeIcons::mark(true, isHideMe() && m_userId == getMyUserId());
        m_marked = true;
    } else {
        return;
    }
    m_markPicture = AttendeeIcons::toHeight(m_markName, scaledPixels(18));
    m_markButton->setIcon(QIcon(m_markPicture));
    m_markButton->setStyleSheet(kPlainButton + QString(6, QLatin1Char('\t')) + kHoverButton);
    m_markButton->show();
}

// Tests the audio status of the local user, not of the row's user, so whoever connects this slot
// decides which row shows the level. Values that map to the level already shown cause no picture
// work.
void ListItemWidget::onSetMicValue(int value)
{
    SharedRef<CUser> self = getSelfUser();
    if (!self || getAudioStatus(self) != SpeakStatus::Speaking)
        return;
    const int level = AttendeeIcons::micLevel(value);
    if (level != m_micLevel)
        setMicLevel(level);
}

void ListItemWidget::setMicLevel(int level)
{
    m_micLevel = level;
    m_micName = AttendeeIcons::micLevelPicture(level);
    if (m_cameraIndex == m_defaultCameraIndex) {
        m_micPicture = AttendeeIcons::toWidth(m_micName, scaledPixels(18));
        showMicPicture(m_micPicture, true);
    } else {
        m_micButton->hide();
    }
}

void ListItemWidget::onManualSyncChange(int userId, int cameraIndex, bool on)
{
    if (userId != m_userId || cameraIndex != m_cameraIndex)
        return;
    SharedRef<CUser> user = getUserById(m_userId);
    if (!user)
        return;
    // Must come before setVideoState, which picks the picture from this flag and clears it again
    // if the camera is not being watched.
    m_manualSync = on;
    setVideoState(isCameraWatched(user, m_cameraIndex), user->HasVideo());
}

void ListItemWidget::onDias(int userId, int cameraIndex, bool on)
{
    // Rows scrolled far out of view are hidden too: what counts is being in
    // the list that is shown.
    TLListWidget* list = listWidget();
    if (userId != m_userId || cameraIndex != m_cameraIndex || !list || !list->isVisible() || list->indexOf(this) < 0)
        return;
    SharedRef<CUser> user = getUserById(m_userId);
    if (!user)
        return;
    // micClicked toggles, so it may run only when the wanted and actual states differ. With on
    // true and the user waiting, it requests speech; with on false and the user speaking, it
    // cancels; with on true and the user already speaking, nothing happens. micClicked still
    // applies the rights check.
    const bool speaking = getAudioStatus(user) == SpeakStatus::Speaking;
    if (on != speaking)
        micClicked(false);
}

void ListItemWidget::cameraClicked(bool)
{
    doOpenVideo();
}

void ListItemWidget::micClicked(bool)
{
    if (m_selectMode || !getUserById(m_userId) || !mayActFor(getSelfUser(), m_userId))
        return;
    doAllowSpeak();
}

void ListItemWidget::signClicked(bool)
{
}

// ---------------------------------------------------------------------------
// Context menu

AttendeeMenu::Facts ListItemWidget::menuFacts(SharedRef<CUser> user) const
{
    // Gathers in one place what the menu rules look at, so that AttendeeMenu can choose entries
    // without reaching into the row or the session.
    SharedRef<CUser> self = getSelfUser();
    AttendeeMenu::Facts f;
    f.type = user->GetType();
    f.role = user->GetRole();
    f.controlStatus = getControlStatus(user);
    f.audioStatus = getAudioStatus(user);
    f.hasVideo = user->HasVideo();
    f.watched = isCameraWatched(user, m_cameraIndex);
    // Taken from the role last given to setUserIcon, not from m_extraCamera, so the menu follows
    // the identity the row is showing.
    f.extraCamera = m_shownRole == 3;
    f.ownRow = self && self->GetUserId() == m_userId;
    f.localChairman = self && self->GetRole() == UserRole::Chairman;
    f.videoForSipFeature = isFeatureSwitch21();
    f.attendeeType = IxoMeeting::isAttendeeType(f.type);
    f.multiStream = isMultiStreamActive();
    f.ownAudioStatus = getAudioStatus(self);
    f.ownHasVideo = self && self->HasVideo();
    return f;
}

// The slots are named as strings and resolved at run time: renaming one without changing it here
// still compiles, but its menu entry stops working. Each must also stay declared under slots in
// the header. OpenSubmenu has no slot, since buildContextMenu attaches a menu for it instead.
const char* ListItemWidget::slotOf(AttendeeMenu::Action action) const
{
    switch (action) {
    case AttendeeMenu::Chat: return SLOT(doChat());
    case AttendeeMenu::Rename: return SLOT(doRename());
    case AttendeeMenu::SetFocus: return SLOT(doSetFocus());
    case AttendeeMenu::Video4Sip: return SLOT(doSetVideo4Sip());
    case AttendeeMenu::SetMainSpeaker: return SLOT(doSetMainSpeaker());
    case AttendeeMenu::CancelMainSpeaker: return SLOT(doCanncelMainSpeaker());
    case AttendeeMenu::HungUp: return SLOT(doHungUp());
    case AttendeeMenu::AllowSpeak: return SLOT(doAllowSpeak());
    case AttendeeMenu::CancelSpeak: return SLOT(doCannelSpeak());
    case AttendeeMenu::OpenVideo: return SLOT(doOpenVideo());
    case AttendeeMenu::ChangeChairman: return SLOT(switchChariman());
    case AttendeeMenu::Kick: return SLOT(doKicked());
    case AttendeeMenu::VideoDevice: return SLOT(doVideoDevice());
    case AttendeeMenu::OpenSubmenu: break;
    }
    return nullptr;
}

QMenu* ListItemWidget::buildContextMenu()
{
    if (m_selectMode)
        return nullptr;
    // Released before the user is checked, so a menu returned earlier is on its way out even when
    // this call returns null. Callers should not hold on to the pointer.
    releaseMenus();
    SharedRef<CUser> user = getUserById(m_userId);
    if (!user || user->GetType() == UserKind::Stream || user->GetType() == UserKind::Invited)
        return nullptr;
    for (QPointer<QMenu>& menu : g_menus) {
        // Created without a parent, so releaseMenus is what frees them. All exist before the
        // entries are read, so a submenu may get its entries before or after it is attached to the
        // main menu.
        menu = new QMenu();
        menu->setStyleSheet(kMenuLook);
    }
    for (const AttendeeMenu::Entry& entry : AttendeeMenu::entries(menuFacts(user))) {
        // This entry fixes the submenu's title and its place among the main menu's entries. Both
        // entry.menu and entry.submenu index g_menus, so a further menu needs a larger array.
        if (entry.action == AttendeeMenu::OpenSubmenu) {
            g_menus[entry.submenu]->setTitle(entry.text);
            g_menus[AttendeeMenu::Main]->addMenu(g_menus[entry.submenu]);
        } else {
            g_menus[entry.menu]->addAction(entry.text, this, slotOf(entry.action));
        }
    }
    return g_menus[AttendeeMenu::Main];
}

void ListItemWidget::showContextMenu(const QPoint& globalPos)
{
    QMenu* menu = buildContextMenu();
    // exec blocks in its own event loop until the menu closes, and an empty menu is not opened at
    // all.
    if (menu && !menu->isEmpty())
        menu->exec(globalPos);
}

// ---------------------------------------------------------------------------
// Actions

void ListItemWidget::doChat()
{
    IxoMeeting* window = getMainWindow();
    if (!window)
        return;
    if (window->isDockWidgetVisible())
        emit window->signal_OnPopChat(true);
    emit window->signal_doChat(m_userId);
}

void ListItemWidget::doRename()
{
    // On an extra camera's row m_name is the camera's name, so the camera index goes along to tell
    // the two cases apart.
    RenameDlg* dialog = RenameDlg::open(m_userId, m_name, m_cameraIndex);
    dialog->show();
    dialog->raise();
}

void ListItemWidget::doSetFocus()
{
    IxoMeeting* window = getMainWindow();
    if (window && getUserById(m_userId))
        window->setFocusVideo(m_userId, m_cameraIndex, true);
}

void ListItemWidget::doSetVideo4Sip()
{
    IxoMeeting* window = getMainWindow();
    if (!window || !getUserById(m_userId))
        return;
    window->setVideoForSip(true, m_userId, m_cameraIndex);
    window->updateVideoForSip();
    // The last argument asks for an open video, as in toggleVideo. It is fixed to true here,
    // whether or not the camera is watched already.
    emit window->signal_controlVideo(m_userId, m_cameraIndex, true);
}

void ListItemWidget::doSetMainSpeaker()
{
    SharedRef<CUser> user = getUserById(m_userId);
    CMeetingSession* session = getMeetingSession();
    if (!user || !session)
        return;
    // A toggle around InControl: every other status, Waiting included, leads to a request.
    // Withdrawing a waiting request is left to doCanncelMainSpeaker.
    if (getControlStatus(user) == ControlStatus::InControl)
        session->CancelControl(m_userId);
    else
        session->RequestControl(m_userId);
}

void ListItemWidget::doCanncelMainSpeaker()
{
    SharedRef<CUser> user = getUserById(m_userId);
    CMeetingSession* session = getMeetingSession();
    if (user && session && getControlStatus(user) == ControlStatus::Waiting)
        session->CancelControl(m_userId);
}

// Serves both the microphone button and the menu entry, so it repeats the rights check that
// micClicked makes. Speaking is cancelled; any other status, Waiting included, sends a request.
// Without a microphone only the tip appears.
void ListItemWidget::doAllowSpeak()
{
    SharedRef<CUser> user = getUserById(m_userId);
    CMeetingSession* session = getMeetingSession();
    if (!user || !session || !mayActFor(getSelfUser(), m_userId))
        return;
    if (!user->HasAudio()) {
        showBubble(LngTexts::lng_microphone_tip);
        return;
    }
    if (getAudioStatus(user) == SpeakStatus::Speaking)
        session->CancelSpeak(m_userId);
    else
        session->RequestSpeak(m_userId);
}

void ListItemWidget::doCannelSpeak()
{
    SharedRef<CUser> user = getUserById(m_userId);
    CMeetingSession* session = getMeetingSession();
    // Only withdraws a request that is still waiting; someone already speaking is stopped through
    // doAllowSpeak.
    if (user && session && mayActFor(getSelfUser(), m_userId) && getAudioStatus(user) == SpeakStatus::Waiting)
        session->CancelSpeak(m_userId);
}

void ListItemWidget::doHungUp()
{
    SharedRef<CUser> user = getUserById(m_userId);
    CMeetingSession* session = getMeetingSession();
    if (!user || !session)
        return;
    // Kept in a local so that both calls below name the same number, and so that the pointer from
    // c_str stays valid during the first.
    const std::string number = getTelNumber(user);
    session->CallTel(number.c_str(), user->GetName(), 1);
    session->RemoveTelCall(QString::fromStdString(number));
}

void ListItemWidget::doKicked()
{
    SharedRef<CUser> user = getUserById(m_userId);
    CMeetingSession* session = getMeetingSession();
    if (!user || !session)
        return;
    // A telephone attendee is reached by number through CallTel, everyone else by user id through
    // KickOut.
    if (user->GetType() == UserKind::Telephone)
        session->CallTel(getTelNumber(user).c_str(), "", 1);
    else
        session->KickOut(m_userId);
}

void ListItemWidget::switchChariman()
{
    if (CMeetingSession* session = getMeetingSession())
        session->ChangeChairman(m_userId);
}

// The order of the checks decides which tip a click gets, since the first failing one ends it.
// Pick lists leave before any of them, so there a row can be chosen whatever its camera state.
void ListItemWidget::doOpenVideo()
{
    if (m_selectMode) {
        TLListWidget* list = listWidget();
        // Works only while the list is a direct child of the userlistwidget. With another widget
        // in between the cast gives null and the click reports nothing.
        if (auto* owner = qobject_cast<userlistwidget*>(list ? list->parentWidget() : nullptr))
            emit owner->sig_selectUser(m_userId, m_cameraIndex);
        return;
    }
    SharedRef<CUser> user = getUserById(m_userId);
    if (!isFeatureSwitch01() || !user)
        return;
    if (m_userId < 0) {
        showBubble(LngTexts::lng_user_notlogin_tip);
        return;
    }
    const bool watched = isCameraWatched(user, m_cameraIndex);
    const bool hasCamera = user->HasVideo();
    // A missing camera stops the click only if the video is not watched, so a video still open
    // after its camera went can be closed.
    if (!watched && !hasCamera) {
        showBubble(user->GetRole() == UserRole::Observer ? LngTexts::lng_camera_tip_observer
                                                         : LngTexts::lng_camera_tip);
        return;
    }
    IxoMeeting* window = getMainWindow();
    videoareawidget* area = window ? window->getVideoAreaWidget() : nullptr;
    // The limit applies to opening alone. With a maximum of 4 and 4 videos open, a fifth is
    // refused, but any of the four can still be closed.
    if (area && area->getVideoCount() >= getMaxVideo() && !watched) {
        showBubble(LngTexts::lng_videocount_tip);
        return;
    }
    CMeetingSession* session = getMeetingSession();
    const int syncMode = session ? session->GetSyncVideoMode() : 0;
    const bool chairman = isChairman(getSelfUser());
    if ((syncMode == 1 || syncMode == 2) && !chairman) {
        showBubble(LngTexts::lng_ixomeeting_videofollow_tip);
        return;
    }
    // Without a camera, watched is true here, because the other case returned above, and the video
    // gets closed. With a camera, a chairman may toggle in every mode and others only in mode 0;
    // in a mode other than 0, 1 or 2 their click has no effect and shows no tip.
    if (hasCamera ? (chairman || syncMode == 0) : watched)
        toggleVideo(user, watched);
}

void ListItemWidget::toggleVideo(SharedRef<CUser> user, bool watched)
{
    IxoMeeting* window = getMainWindow();
    if (!window)
        return;
    // For a stream the open state comes from the stream user itself, not from watched. If it is no
    // longer registered, nothing is sent.
    if (isStreamUserId(m_userId)) {
        SharedRef<CUserEx> stream = CUserMgrEx::instance()->getUserByKey(m_userId);
        if (stream)
            emit window->signal_controlVideo(m_userId, m_cameraIndex, !stream->IsVideoOpened());
        return;
    }
    // Sent on closing as well as on opening. A chairman's row and a row already marked are left
    // out.
    if (user->GetRole() != UserRole::Chairman && !m_marked)
        MeetingWebApi::instance()->UpdateStudentReply(user->GetThirdId(), true);
    emit window->signal_controlVideo(m_userId, m_cameraIndex, !watched);
    traceOutput(QStringLiteral("doOpenVideo::openVideo,user: %1, status: %2.\n").arg(m_userId).arg(!watched ? 1 : 0));
}

// Switches the local user's own camera on or off, whichever row the menu was opened on. Switching
// off needs no device; switching on needs at least one camera, otherwise the tip is shown and no
// property changes.
void ListItemWidget::doVideoDevice()
{
    SharedRef<CUser> self = getSelfUser();
    CMeetingSession* session = getMeetingSession();
    if (!self || !session || getUserType() == UserRole::Observer)
        return;
    VideoDevice* device = session->GetVideoDevice();
    const int cameras = device ? device->GetCameraCount() : 0;
    TLVariant properties(TLVariantType_Object);
    if (self->HasVideo()) {
        properties["m_HasVideo"] = false;
    } else if (cameras > 0) {
        properties["m_HasVideo"] = true;
    } else {
        showBubble(LngTexts::lng_camera_tip);
        return;
    }
    const int own = self->GetUserId();
    session->SetUserProperty(properties, own);
    // Emitted after the property is set, so that listeners are told only once the change has been
    // handed to the session.
    if (IxoMeeting* window = getMainWindow())
        emit window->peerUpdated(own, 0, false);
}

// There is one bubble for all rows, so a new tip replaces the one before. The text is set first,
// so that the width read afterwards is that of the bubble with its new text. It is placed from a
// point 70 pixels into the row, at its lower edge.
void ListItemWidget::showBubble(const QString& text)
{
    BubbleWidget* bubble = BubbleWidget::instance();
    bubble->setText(text);
    bubble->showAt(mapToGlobal(QPoint(70, height())), 0, bubble->width() - 20, 8);
}

// ---------------------------------------------------------------------------
// Events

void ListItemWidget::mousePressEvent(QMouseEvent* event)
{
    // The right button is left to contextMenuEvent; any other button, the middle one included,
    // counts as a click on the video.
    if (event->button() != Qt::RightButton)
        doOpenVideo();
}

void ListItemWidget::contextMenuEvent(QContextMenuEvent* event)
{
    showContextMenu(event->globalPos());
    event->accept();
}

// Places everything from the right edge. At scale 1 and width 300, c is 20: the microphone starts
// at 260, the camera picture at 260 - 20 - 10 = 230 and the mark at 230 - 20 - 4 = 206. paintEvent
// relies on the m_cameraX stored here.
void ListItemWidget::resizeEvent(QResizeEvent*)
{
    const int c = scaledPixels(20);
    const int w = width();
    m_micButton->setGeometry(w - 2 * c, (height() - c) / 2, c, c);
    m_cameraX = (w - 2 * c) - c - scaledPixels(10);
    // The mark sits left of the camera picture.
    m_markButton->setGeometry(m_cameraX - c - scaledPixels(4), (height() - c) / 2, c, c);
}

void ListItemWidget::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the camera picture lies on top of the row's background and
    // text.
    TLListWidgetItem::paintEvent(event);
    if (m_cameraPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = scaledPixels(18);
    // Centred by the picture's own 18 units, not the 20 of the buttons: at scale 1 a row 40 high
    // puts it at (40 - 18) / 2 = 11.
    painter.drawPixmap(QRect(m_cameraX, int((height() - 18 * scaleFactor) / 2), side, side), m_cameraPicture);
}
