/*
 * Carries commands from the remote page into the meeting window and session, and meeting changes
 * back to the page. run maps a parsed RemoteCommand to its do method; commands that name a user
 * pass mayActOn first, and the moderator switches go through moderate. In the other direction the
 * window's signals reach the on slots, which build JSON and hand it to the listener. getStatus and
 * the pushes share userEntry and windowState, so a full status and a later update describe things
 * in the same way.
 */
#include "RemoteCtrlTransit.h"

#include "AppAccessors.h"
#include "AudioDevice.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "UserProperties.h"
#include "collab/QRCodeWidget.h"
#include "collab/moderatorCtlWidget.h"
#include "meeting/HideActionWidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/menuArea.h"
#include "network/IUiCtrlListener.h"
#include "network/RemoteCommand.h"
#include "video/BannerMgr.h"
#include "video/VideoBtnWidget.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"

RemoteCtrlTransit::RemoteCtrlTransit(IUiCtrlListener* listener)
    : QObject(nullptr)
    , m_listener(listener)
    , m_window(getMainWindow())
    , m_session(getMeetingSession())
{
    // Without a main window no signal is connected, so the slots are not triggered by it; the
    // commands test m_window themselves.
    if (!m_window)
        return;
    IxoMeeting* window = m_window;
    // Queued connections run the slots from the event loop, after the emitter has returned. The
    // state may have changed by then, which is why the slots look the user up again instead of
    // relying on the signal.
    connect(window, &IxoMeeting::sig_OnUserIn, this, &RemoteCtrlTransit::onUserIn, Qt::QueuedConnection);
    connect(window, &IxoMeeting::sig_OnUserOut, this, &RemoteCtrlTransit::onUserOut, Qt::QueuedConnection);
    connect(window, &IxoMeeting::peerUpdated, this, &RemoteCtrlTransit::onPeerUpdate, Qt::QueuedConnection);
    connect(window, &IxoMeeting::sig_OnCameraChange, this, &RemoteCtrlTransit::onCameraChange, Qt::QueuedConnection);
    connect(window, &IxoMeeting::sig_OnGuiUpdate, this, &RemoteCtrlTransit::onGuiUpdate, Qt::QueuedConnection);
    connect(window, &IxoMeeting::sig_OnVideoUpdate, this, &RemoteCtrlTransit::onPeerUpdate, Qt::QueuedConnection);
}

void RemoteCtrlTransit::onPageConnected()
{
    if (moderatorCtlWidget* panel = moderatorPanel())
        panel->getQRCodeWidget()->hide();
}

// Only SetVolume can return false. The other commands return true even when missing rights or a
// missing window made them do nothing, and only GetStatus puts anything into result.
bool RemoteCtrlTransit::run(const RemoteCommand& c, QJsonArray& result)
{
    switch (RemoteCode(c.code())) {
    case RemoteCode::GetStatus: getStatus(result); break;
    case RemoteCode::KickOut: doKickOut(c.intArg(0)); break;
    case RemoteCode::ChangeChairman: doChangeChairman(c.intArg(0)); break;
    case RemoteCode::ControlRequest: doControlRequest(c.intArg(0), c.boolArg(1)); break;
    case RemoteCode::SpeakRequest: doSpeakRequest(c.intArg(0), c.boolArg(1)); break;
    case RemoteCode::LockState: doLockState(c.boolArg(0)); break;
    case RemoteCode::FreeState: doFreeState(c.boolArg(0)); break;
    case RemoteCode::MainSpeakState: doMainSpeakState(c.boolArg(0)); break;
    case RemoteCode::RecordState: doRecordState(c.boolArg(0)); break;
    case RemoteCode::GlobalState: doGlobalState(c.boolArg(0)); break;
    case RemoteCode::ManualState: doManualState(c.boolArg(0)); break;
    case RemoteCode::ActivateVideo: doActivateVideo(c.intArg(0), c.intArg(1)); break;
    // The third argument chooses the direction: true opens the camera, while false, a missing
    // value or one of another type closes it.
    case RemoteCode::OpenVideo:
        if (c.boolArg(2))
            doOpenVideo(c.intArg(0), c.intArg(1));
        else
            doCloseVideo(c.intArg(0), c.intArg(1));
        break;
    case RemoteCode::FullScreen: doFullScreen(c.intArg(0), c.intArg(1)); break;
    case RemoteCode::AddBanner: doAddBanner(c); break;
    case RemoteCode::SetVolume: return doSetVolume(c.intArg(0));
    case RemoteCode::ManualSync: doManualSync(c.intArg(0), c.intArg(1)); break;
    case RemoteCode::ShowUserList: doShowUserList(c.boolArg(0)); break;
    case RemoteCode::SetLayout: doSetLayout(c.intArg(0)); break;
    default: break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Rights and lookups

bool RemoteCtrlTransit::mayActOn(int uid) const
{
    // True means that window, session and user all exist, so callers use them without further
    // tests. Users may act on themselves; acting on someone else takes the chairman.
    if (!m_window || !m_session || !getUserById(uid))
        return false;
    return uid == getMyUserId() || isChairman(getSelfUser());
}

// The one chairman check for the six moderator switches, which differ only in the setter they
// pass. Without the panel the command is dropped.
void RemoteCtrlTransit::moderate(void (moderatorCtlWidget::*setter)(bool), bool on)
{
    moderatorCtlWidget* panel = moderatorPanel();
    if (panel && isChairman(getSelfUser()))
        (panel->*setter)(on);
}

// The page sends -1 for a user's default camera; other numbers pass through unchanged, so 2 stays
// 2.
int RemoteCtrlTransit::cameraIndex(int uid, int cam) const
{
    return cam == -1 ? getDefaultCameraIndex(getUserById(uid)) : cam;
}

moderatorCtlWidget* RemoteCtrlTransit::moderatorPanel() const
{
    if (!m_window || !m_window->getMenuArea())
        return nullptr;
    return m_window->getMenuArea()->getModeratorCtlWidget();
}

// ---------------------------------------------------------------------------
// Commands

void RemoteCtrlTransit::doKickOut(int uid)
{
    // The reference may be empty for an unknown id. mayActOn has to stand first in the condition,
    // as its user lookup keeps GetType from being called on an empty reference.
    const SharedRef<CUser> user = getUserById(uid);
    if (mayActOn(uid) && user->GetType() != UserKind::Telephone)
        m_session->KickOut(uid);
}

// mayActOn alone would let attendees name themselves chairman in any meeting, hence the second
// condition. In an instant meeting a non-chairman can still only take the chair personally, since
// mayActOn refuses other ids.
void RemoteCtrlTransit::doChangeChairman(int uid)
{
    // The chair is granted without a password here, so only a chairman may
    // pass it on, or anyone in an instant meeting, where any attendee may
    // take it.
    if (mayActOn(uid) && (isChairman(getSelfUser()) || isInstantMeeting()))
        m_session->ChangeChairman(uid);
}

// A missing or non-boolean flag reads as false and therefore cancels.
void RemoteCtrlTransit::doControlRequest(int uid, bool request)
{
    if (!mayActOn(uid))
        return;
    if (request)
        m_session->RequestControl(uid);
    else
        m_session->CancelControl(uid);
}

void RemoteCtrlTransit::doSpeakRequest(int uid, bool request)
{
    if (!mayActOn(uid))
        return;
    if (request)
        m_session->RequestSpeak(uid);
    else
        m_session->CancelSpeak(uid);
}

void RemoteCtrlTransit::doLockState(bool on)
{
    moderate(&moderatorCtlWidget::setLockState, on);
}

void RemoteCtrlTransit::doFreeState(bool on)
{
    moderate(&moderatorCtlWidget::setFreeState, on);
}

void RemoteCtrlTransit::doMainSpeakState(bool on)
{
    moderate(&moderatorCtlWidget::setMainSpeakState, on);
}

void RemoteCtrlTransit::doRecordState(bool on)
{
    moderate(&moderatorCtlWidget::setRecordState, on);
}

void RemoteCtrlTransit::doGlobalState(bool on)
{
    moderate(&moderatorCtlWidget::setGlobalState, on);
}

void RemoteCtrlTransit::doManualState(bool on)
{
    moderate(&moderatorCtlWidget::setManualState, on);
}

void RemoteCtrlTransit::doOpenVideo(int uid, int cam)
{
    // Opening goes through the window's signal and needs no tile, whereas doCloseVideo works on a
    // tile that is already there.
    if (mayActOn(uid))
        emit m_window->signal_controlVideo(uid, cameraIndex(uid, cam), true);
}

bool RemoteCtrlTransit::doSetVolume(int volume)
{
    AudioDevice* device = (m_window && m_session) ? m_session->GetAudioDevice() : nullptr;
    if (!device)
        return false;
    // The device reports failure as -1; a missing device counts as failure too.
    return device->SetSpeakerVolume(volume) != -1;
}

void RemoteCtrlTransit::doShowUserList(bool show)
{
    // The page says "show" but the widget stores "hidden", so the flag is inverted here and again
    // in windowState.
    if (m_window && m_window->getHideActionWidget())
        m_window->getHideActionWidget()->setUserListHidden(!show);
}

void RemoteCtrlTransit::doSetLayout(int code)
{
    if (!m_window)
        return;
    // Codes 0 and 1 name whole-window layouts. Any other code means the video-only layout and is
    // also the layout number for the video bar: 5 switches to VideoOnly, then sets layout 5.
    // layoutCode is the inverse and must be changed together with this.
    if (code == 0 || code == 1) {
        m_window->OnLayoutChange(code == 0 ? MeetingLayout::Integrated : MeetingLayout::DataOnly);
        emit m_window->sig_OnGuiUpdate();
        return;
    }
    m_window->OnLayoutChange(MeetingLayout::VideoOnly);
    setVideoLayout(code);
}

// ---------------------------------------------------------------------------
// What the page is told

int RemoteCtrlTransit::speakerVolume() const
{
    AudioDevice* device = m_session ? m_session->GetAudioDevice() : nullptr;
    // -1 tells the page that there is no device to read.
    return device ? device->GetSpeakerVolume() : -1;
}

int RemoteCtrlTransit::layoutCode() const
{
    if (!m_window)
        return 0;
    switch (m_window->getLayout()) {
    case MeetingLayout::VideoOnly: return videoLayout();
    case MeetingLayout::DataOnly: return 1;
    default: return 0;
    }
}

QJsonObject RemoteCtrlTransit::userEntry(int uid) const
{
    const SharedRef<CUser> user = getUserById(uid);
    // An unknown user gives an empty object; the callers check the user first, so that no empty
    // entry reaches the page.
    if (!user)
        return QJsonObject();
    return QJsonObject{{QStringLiteral("id"), user->GetUserId()},
                       {QStringLiteral("name"), QString::fromUtf8(user->GetName())},
                       {QStringLiteral("type"), user->GetRole()},
                       {QStringLiteral("hasV"), user->HasVideo()},
                       {QStringLiteral("hasA"), user->HasAudio()},
                       {QStringLiteral("audio"), getAudioStatus(user)},
                       {QStringLiteral("host"), getControlStatus(user)},
                       {QStringLiteral("video"), videoEntries(uid)}};
}

QJsonArray RemoteCtrlTransit::videoEntries(int uid) const
{
    const SharedRef<CUser> user = getUserById(uid);
    QJsonArray entries;
    const int count = getCameraCount(user);
    for (int index = 0; index < count; ++index) {
        // Disabled cameras are left out but the others keep their own numbers: with cameras 0 and
        // 2 enabled, the second entry has index 2. Commands must send back "index", not the
        // position in this array.
        if (!isCameraEnabled(user, unsigned(index)))
            continue;
        const bool watched = isCameraWatched(user, index);
        // Tile flags are looked up only for a watched camera; for the others they stay at their
        // defaults.
        const TileFlags flags = watched ? tileFlags(uid, index) : TileFlags();
        entries.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(getCameraName(user, unsigned(index)))},
                                   {QStringLiteral("status"), watched},
                                   {QStringLiteral("full"), flags.full},
                                   {QStringLiteral("desk"), flags.manualSync},
                                   {QStringLiteral("main"), flags.swapped},
                                   {QStringLiteral("default"), isDefaultCamera(user, unsigned(index))},
                                   {QStringLiteral("index"), index}});
    }
    return entries;
}

QJsonArray RemoteCtrlTransit::windowState() const
{
    // The values are known by position alone: user list shown, layout code, moderator flags,
    // speaker volume. Inserting one shifts whatever follows it, both in getStatus and in the
    // pushes.
    QJsonArray state;
    if (!m_window)
        return state;
    HideActionWidget* toggle = m_window->getHideActionWidget();
    state.append(!(toggle && toggle->isUserListHidden()));
    state.append(layoutCode());
    QList<bool> flags;
    if (moderatorCtlWidget* panel = moderatorPanel())
        panel->getStates(flags);
    // Padding to six keeps the volume at position 8 even when there is no moderator panel or it
    // supplies fewer flags.
    while (flags.size() < 6)
        flags.append(false);
    for (bool flag : qAsConst(flags))
        state.append(flag);
    state.append(speakerVolume());
    return state;
}

void RemoteCtrlTransit::getStatus(QJsonArray& result)
{
    if (!m_window)
        return;
    // The local user comes first and is skipped in the loop below, so the entry isn't sent twice.
    const int self = getMyUserId();
    if (getUserById(self))
        result.append(userEntry(self));
    for (int id : getUserIdList()) {
        if (id != self && getUserById(id))
            result.append(userEntry(id));
    }
    // The window values are appended one by one, which keeps the result flat. Three users give
    // three objects, then the window values, then start and end time.
    for (const QJsonValue& item : windowState())
        result.append(item);
    result.append(getStartTime());
    result.append(getEndTime());
}

// ---------------------------------------------------------------------------
// Pushes

void RemoteCtrlTransit::onUserIn(qint32 uid)
{
    // The user may have left again before this queued call runs; the lookup then drops the notice.
    if (m_listener && m_window && getUserById(uid))
        m_listener->NotifyUserIn(QJsonArray{userEntry(uid)});
}

void RemoteCtrlTransit::onUserOut(qint32 uid)
{
    // Only the id is sent, without a lookup, because the user may no longer be found at this
    // point.
    if (m_listener)
        m_listener->NotifyUserOut(uid);
}

// Serves two window signals and onCameraChange. Just the id is used, as the whole entry is rebuilt
// and sent each time.
void RemoteCtrlTransit::onPeerUpdate(qint32 uid, int, bool)
{
    if (m_listener && m_window && getUserById(uid))
        m_listener->NotifyUserUpdate(QJsonArray{userEntry(uid)});
}

void RemoteCtrlTransit::onCameraChange(int uid)
{
    onPeerUpdate(uid, 0, false);
}

void RemoteCtrlTransit::onGuiUpdate()
{
    if (!m_listener || !m_window)
        return;
    // Same order as in getStatus, but with the end time alone after the window values.
    QJsonArray state = windowState();
    state.append(getEndTime());
    m_listener->NotifyGuiUpdate(state);
}

// ---------------------------------------------------------------------------
// The video area's tiles and layout bar, and the caption banners

uservideowidget* RemoteCtrlTransit::tile(int uid, int cam) const
{
    videoareawidget* area = m_window ? m_window->getVideoAreaWidget() : nullptr;
    return area ? area->getVideoWidget(uid, cam) : nullptr;
}

uservideowidget* RemoteCtrlTransit::tileToAct(int uid, int cam) const
{
    // Joins the rights check, the -1 camera and the tile lookup. Null stands for a refusal as well
    // as for a camera without a tile, and the callers do nothing in both cases.
    return mayActOn(uid) ? tile(uid, cameraIndex(uid, cam)) : nullptr;
}

RemoteCtrlTransit::TileFlags RemoteCtrlTransit::tileFlags(int uid, int cam) const
{
    const uservideowidget* shown = tile(uid, cam);
    // A camera without a tile reports the default flags rather than failing, so videoEntries can
    // list it all the same.
    if (!shown)
        return TileFlags();
    return TileFlags{shown->isFullScreen(), shown->isManualSync(), shown->isBordVideo()};
}

int RemoteCtrlTransit::videoLayout() const
{
    videoareawidget* area = m_window ? m_window->getVideoAreaWidget() : nullptr;
    // The fallback is 2 because 0 and 1 already stand for the layouts other than video-only.
    return area ? area->getVideoBtnWidget()->getCurrentLayout() : 2;
}

void RemoteCtrlTransit::setVideoLayout(int code)
{
    if (videoareawidget* area = m_window ? m_window->getVideoAreaWidget() : nullptr)
        area->getVideoBtnWidget()->setCurrentLayout(code);
}

void RemoteCtrlTransit::doActivateVideo(int uid, int cam)
{
    if (uservideowidget* shown = tileToAct(uid, cam))
        shown->activateVideo();
}

void RemoteCtrlTransit::doCloseVideo(int uid, int cam)
{
    if (uservideowidget* shown = tileToAct(uid, cam))
        shown->closeVideoClick(false);
}

void RemoteCtrlTransit::doFullScreen(int uid, int cam)
{
    if (uservideowidget* shown = tileToAct(uid, cam))
        shown->fullScreen();
}

void RemoteCtrlTransit::doManualSync(int uid, int cam)
{
    if (uservideowidget* shown = tileToAct(uid, cam))
        shown->manualSyncVideo();
}

void RemoteCtrlTransit::doAddBanner(const RemoteCommand& c)
{
    // The page sends no user id: the banner belongs to the local user, and argument 0 picks the
    // camera, with -1 for the default one.
    const int self = getMyUserId();
    if (!m_window || !getUserById(self))
        return;
    // Arguments 0 to 13 are matched purely by position, and missing ones arrive as 0, false or
    // empty text. The order here has to stay in step with what the page sends.
    BannerMgr::getInstance()->addBanner(self, cameraIndex(self, c.intArg(0)), c.intArg(1), c.intArg(2), c.boolArg(3),
                                        c.boolArg(4), c.boolArg(5), c.boolArg(6), c.intArg(7), c.intArg(8),
                                        c.textArg(9), c.textArg(10), c.boolArg(11), c.intArg(12), c.intArg(13));
}
