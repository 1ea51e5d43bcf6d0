// The meeting window: the engine's events, relayed as signals, and the
// window's own handling of them.

#include "IxoMeeting.h"
#include "IxoMeetingCommon.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "SlicedRun.h"
#include "UserProperties.h"
#include "VideoDevice.h"
#include "gui/LngTexts.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockWidget.h"
#include "platform/CompanionWindow.h"
#include "platform/DebugOutput.h"
#include "video/videoareawidget.h"

#include <algorithm>
#include <deque>
#include <iterator>

using namespace meetingwindow;

// ---------------------------------------------------------------------------
// Engine events

void IxoMeeting::OnUserIn(int userId)
{
    // A user the lookup does not find is dropped without a signal. One hidden by getHideSelf only
    // gets an avatar: it is not added to the id list, so sig_OnUserIn and the companion's user
    // count leave it out.
    SharedRef<CUser> user = getUserById(userId);
    if (!user)
        return;
    if (getHideSelf(user)) {
        makeUserAvatar(userId);
        return;
    }
    addUserId(userId);
    emit sig_OnUserIn(userId);
    if (isInstantMeeting())
        sendCompanionMessage(CompanionWindow::kUserIn, getUserIdCount());
}

void IxoMeeting::OnUserOut(int userId)
{
    // Unlike OnUserIn, an unknown user is not a reason to stop: the lookup may fail for someone
    // who has gone, and the id still has to leave the list and the tile still has to be told. Only
    // a user known to be hidden takes the short way, undoing the avatar made on arrival.
    SharedRef<CUser> user = getUserById(userId);
    if (user && getHideSelf(user)) {
        forgetUserAvatar(userId);
        return;
    }
    removeUserId(userId);
    emit sig_OnUserOut(userId);
    // Sent after removeUserId, so the count is the one without the leaver: with three listed users
    // and one going, the companion gets 2.
    if (isInstantMeeting())
        sendCompanionMessage(CompanionWindow::kUserOut, getUserIdCount());
}

void IxoMeeting::OnPresentComplete()
{
    // The SIP option goes to the session before the signal, so whatever handles the completed
    // presence already finds it set.
    if (isFeatureSwitch21()) {
        TLVariant options;
        options["hassip"] = 1;
        if (CMeetingSession* session = getMeetingSession())
            session->SetSipOptions(options);
    }
    emit sig_OnPresentComplete();
}

void IxoMeeting::OnUserPropertyChange(int userId, const TLVariant& properties)
{
    emit sig_OnUserPropertyChange(userId, properties);
}

void IxoMeeting::OnSpeakChange(int userId, int status)
{
    emit sig_OnSpeakChange(userId, status);
}

// Mode 0 is the free mode and any other value the controlled one; OnControlModeChange and
// OnRecordModeChange read their modes the same way. All three only show a tip, and none at all in
// fixed profile meetings or version type 01.
void IxoMeeting::OnSpeakModeChange(int mode)
{
    if (isFixedProfileMeetingType() || isVersionType01())
        return;
    tip(mode != 0 ? LngTexts::sys_tip_contolspeaker_mode : LngTexts::sys_tip_speaker_mode);
}

void IxoMeeting::OnControlModeChange(int mode)
{
    if (isFixedProfileMeetingType() || isVersionType01())
        return;
    tip(mode != 0 ? LngTexts::sys_tip_contoldo_mode : LngTexts::sys_tip_freedo_mode);
}

void IxoMeeting::OnRecordModeChange(int mode)
{
    if (isFixedProfileMeetingType() || isVersionType01())
        return;
    tip(mode != 0 ? LngTexts::sys_tip_contolrecord_mode : LngTexts::sys_tip_record_mode);
}

void IxoMeeting::OnSyncVideoModeChange(bool on, bool automatic)
{
    if (isVersionType01())
        return;
    // The room's videos are now chosen by the chairman.
    if (on)
        m_roomVideos->cancel();
    // Reached only outside version type 01, and after the running opening of room videos was
    // cancelled; otherwise its later slices would go on opening tiles the chairman did not choose.
    emit sig_OnSyncVideoModeChange(on, automatic);
}

void IxoMeeting::OnSyncWatchVideo(int userId, int videoId, bool watch)
{
    traceOutput(QStringLiteral("ixo onSyncWatchVideo,user id: %1, bwatch: %2.\n").arg(userId).arg(watch ? 1 : 0));
    emit sig_OnSyncWatchVideo(userId, videoId, watch);
    SharedRef<CUser> user = getUserById(userId);
    if (!user)
        return;
    // The map goes from the user's third id to the room's user id. The signal above is sent for
    // unknown users too, but without a user there is no third id to file the entry under.
    if (watch)
        m_syncWatch.insert(user->GetThirdId(), userId);
    else
        m_syncWatch.remove(user->GetThirdId());
}

void IxoMeeting::OnChairManChange(int previousChairman, int newChairman)
{
    emit sig_OnChairManChange(previousChairman, newChairman);
}

void IxoMeeting::OnLayoutChange(int layout)
{
    emit sig_OnLayoutChange(layout);
}

void IxoMeeting::OnLockRoomChange(bool locked)
{
    emit sig_OnLockRoomChange(locked);
}

void IxoMeeting::OnMainVideo(int userId, int videoId, bool on)
{
    emit sig_OnMainVideo(userId, videoId, on);
}

void IxoMeeting::OnHostChange(int userId, int status)
{
    emit sig_OnHostChange(userId, status);
    refreshUserTile(userId, true);
}

void IxoMeeting::OnReceiveTextMsg(int first, int second, QString text, const TLVariant& extra, QString secondText)
{
    emit sig_OnReceiveTextMsg(first, second, text, extra, secondText);
}

void IxoMeeting::OnKickOut(int reason)
{
    emit sig_OnKickOut(reason);
}

// Not relayed directly, unlike most events here: handleAppShare sends sig_OnAppShareMsg itself,
// and for a start only when another user shares and nobody else did before.
void IxoMeeting::OnAppShareMsg(int userId, bool started)
{
    handleAppShare(userId, started);
}

void IxoMeeting::OnTelStatus(QString text, int status)
{
    emit signal_OnTelStatus(text, status);
}

void IxoMeeting::OnCallClientFunction(QString name, int callerUserId, const TLVariant& parameter)
{
    emit sig_OnCallClientFunction(name, callerUserId, parameter);
}

void IxoMeeting::OnServerRecordChange(bool started, int userId, int videoId)
{
    emit sig_onServerRecordChange(started, userId, videoId);
}

void IxoMeeting::OnMediaShareMsg(int userId, bool started)
{
    handleMediaShareStarted(userId, started);
}

void IxoMeeting::OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                                const TLVariant& body)
{
    emit sig_OnRemotePubMsg(name, scope, userId, msgId, assocMsgId, body);
}

void IxoMeeting::OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                                const TLVariant& body)
{
    emit sig_OnRemoteDelMsg(name, scope, userId, msgId, assocMsgId, body);
}

void IxoMeeting::OnMicVolumeReport(int volume)
{
    emit sig_OnMicVolumeReport(volume);
}

// Translates the id in a video event into the user whose tile is meant. 0 stands for the own user.
// For a member who did not create the meeting, an id equal to the meeting number stands for the
// broadcaster: in meeting 1234 with broadcaster 7, 1234 becomes 7. A meeting id that does not
// parse as an int skips this case, and the id passes through unchanged.
int IxoMeeting::releaseTarget(int userId) const
{
    if (userId == 0)
        return getMyUserId();
    bool isNumber = false;
    const int meetingNumber = getMeetingId().toInt(&isNumber);
    if (isNumber && userId == meetingNumber && isNotMeetingCreator())
        return m_broadcaster;
    return userId;
}

void IxoMeeting::OnReleaseWidget(int userId, int videoId)
{
    emit sig_OnReleaseWidget(releaseTarget(userId), videoId);
}

void IxoMeeting::OnVideoSizeChanged(int userId, int videoId, int width, int height)
{
    emit sig_OnVideoSizeChanged(releaseTarget(userId), videoId, width, height);
}

void IxoMeeting::OnVideoDeviceChanged(int deviceIndex, bool added)
{
    emit sig_OnVideoDeviceChanged(deviceIndex, added);
}

void IxoMeeting::onLog(QString text)
{
    // The text is passed as an argument to "%s", not as the format, so a percent sign in an engine
    // message is printed as it is. The pointer from qUtf8Printable lives only until the end of
    // this statement.
    QMessageLogger("SourceFiles\\ixomeeting", __LINE__, Q_FUNC_INFO).debug("\"%s\"", qUtf8Printable(text));
}

void IxoMeeting::OnFocusUserChange(bool set, int userId, int videoId)
{
    // The focus is updated before either signal, so a handler that reads m_focus while redrawing
    // sees the new state. Two tiles may need it: the one that had the focus, with prevUserId 0
    // meaning there was none, and the one named in the event.
    if (set) {
        m_focus.moveTo(userId, videoId);
    } else {
        m_focus.clear();
    }
    if (m_focus.prevUserId != 0)
        emit peerUpdated(m_focus.prevUserId, m_focus.prevVideoId, false);
    emit peerUpdated(userId, videoId, false);
}

void IxoMeeting::OnVideoForSipChange(bool set, int userId, int videoId)
{
    // Same pattern as the focus, plus m_sipOn. That flag keeps slotOnUserIn, slotOnUserOut and
    // slotOnChairManChange from calling updateVideoForSip while a video is already set for SIP.
    if (set) {
        m_sip.moveTo(userId, videoId);
        m_sipOn = true;
    } else {
        m_sip.clear();
        m_sipOn = false;
    }
    if (m_sip.prevUserId != 0)
        emit peerUpdated(m_sip.prevUserId, m_sip.prevVideoId, false);
    emit peerUpdated(userId, videoId, false);
}

// ---------------------------------------------------------------------------
// The window's own handling of the relayed events

void IxoMeeting::sendCompanionMessage(unsigned message, long lParam)
{
    CompanionWindow::send(LngTexts::lng_mainwidget_title, message, 0, lParam);
}

void IxoMeeting::tip(const QString& text)
{
    emit sig_addSysTipMsg(text);
}

void IxoMeeting::refreshTile(int userId, int videoId, bool needSort)
{
    emit peerUpdated(userId, videoId, needSort);
}

// Refreshes the tile of the user's default camera only; tiles of further cameras are not touched.
// An unknown user is ignored, so callers need not check first.
void IxoMeeting::refreshUserTile(int userId, bool needSort)
{
    if (SharedRef<CUser> user = getUserById(userId))
        refreshTile(userId, getDefaultCameraIndex(user), needSort);
}

bool IxoMeeting::videoAreaHasRoom() const
{
    return m_videoArea->getVideoCount() < getMaxVideo();
}

// Does not count tiles itself: both callers ask videoAreaHasRoom first, and a new caller has to do
// the same.
void IxoMeeting::openVideoIfRoom(int userId)
{
    SharedRef<CUser> user = getUserById(userId);
    if (user && user->HasVideo() && !getHideSelf(user))
        emit signal_controlVideo(userId, getDefaultCameraIndex(user), true);
}

void IxoMeeting::slotOnUserIn(int userID)
{
    // Users who arrive before the presence is complete are left to slotOnPresentComplete, which
    // opens the room's videos in one run; handling them here too would ask for the same videos
    // twice.
    if (!m_presentComplete || isFixedProfileMeetingType())
        return;
    SharedRef<CUser> user = getUserById(userID);
    if (user && isFeatureSwitch23() && getMeetingSession() && getMeetingSession()->GetSyncVideoMode() == 0
        && videoAreaHasRoom()) {
        if (isVersionType01() && m_videoArea->getVideoCount() > 1)
            return;
        openVideoIfRoom(userID);
    }
    // A telephone has joined: the chairman's client alone picks a video for it, and only if none
    // is set yet.
    SharedRef<CUser> self = getSelfUser();
    if (self && user && user->GetType() == UserKind::SipTelephone && self->GetRole() == UserRole::Chairman && !m_sipOn)
        updateVideoForSip();
}

void IxoMeeting::slotOnUserOut(int userID)
{
    // The leaver's web share ends with them: the owner is reset and the data area gets an empty
    // address. Owner 0 means nobody shares, hence the test before comparing.
    if (m_webShareOwner != 0 && userID == m_webShareOwner) {
        m_webShareOwner = 0;
        m_dataArea->showUrl(QString());
    }
    if (m_broadcaster != 0 && userID == m_broadcaster)
        handleBroadcast(userID, false);
    CMeetingSession* session = getMeetingSession();
    if (getUserType() == UserRole::Chairman && isFeatureSwitch21() && session && session->HasTelCalls() && !m_sipOn)
        updateVideoForSip();
    // From here on only version type 01 is concerned: when at most one tile is left, the loop
    // looks for another user to fill the place.
    if (!isVersionType01() || m_videoArea->getVideoCount() > 1)
        return;
    // A copy, not a reference: the signal sent in the loop may run handlers at once, and a change
    // to the user list would invalidate the iteration.
    const std::vector<int> ids = getUserIdList();
    for (int id : ids) {
        // Counted anew in each pass, so tiles opened by an earlier signal are included. Reaching
        // either the general maximum or two tiles ends the search.
        const int shown = m_videoArea->getVideoCount();
        if (shown >= getMaxVideo() || shown > 1)
            break;
        if (id == getMyUserId())
            continue;
        SharedRef<CUser> user = getUserById(id);
        if (!user)
            break;
        const int camera = getDefaultCameraIndex(user);
        if (user->HasVideo() && !isCameraWatched(user, camera))
            emit signal_controlVideo(id, camera, true);
    }
}

void IxoMeeting::slotOnPresentComplete()
{
    // Set first, since slotOnUserIn ignores arrivals until it is true.
    m_presentComplete = true;
    CMeetingSession* session = getMeetingSession();
    const int own = getMyUserId();
    if (session && getUserType() == UserRole::Chairman)
        session->ChangeChairman(own);
    // The window is laid out for the meeting only now (see slotOnConnect);
    // what follows needs that layout.
    if (session)
        session->runPendingWork();
    // The chairman's launch page is only marked here. slotOnChairManChange sends it once the room
    // names the own user chairman, and then clears the mark so that it goes out once.
    if (isVersionType01()) {
        if (session && getUserType() == UserRole::Attendee)
            session->RequestControl(own);
        else if (getUserType() == UserRole::Chairman && !m_pageShown && getFileId() > 0 && getPageId() > 0)
            m_launchPage = true;
    }
    if (isInstantMeeting())
        sendCompanionMessage(CompanionWindow::kPresenceComplete, getUserIdCount());
    // A meeting id that is not a number is sent as 0, which is what toLong returns when it fails.
    sendCompanionMessage(CompanionWindow::kMeetingId, getMeetingId().toLong());
    SharedRef<CUser> self = getSelfUser();
    // The creator of a fixed profile meeting takes control and starts what the meeting type
    // broadcasts: the own camera for the two video types, the desktop for the third. The return
    // keeps the room's other videos and the request to speak out of such a meeting.
    if (isFixedProfileMeetingType() && !isNotMeetingCreator()) {
        if (session)
            session->RequestControl(own);
        const int type = getMeetingType();
        if ((type == MeetingType::VideoBroadcastWithData || type == MeetingType::VideoBroadcast) && self)
            emit signal_controlVideo(own, getDefaultCameraIndex(self), true);
        else if (type == MeetingType::DesktopBroadcast)
            startAppShare();
        return;
    }
    if (!isFeatureSwitch23() || getUserType() == UserRole::Observer)
        return;
    if (session && session->GetSyncVideoMode() == 0)
        openVideosOfRoom();
    if (session && session->GetSpeakMode() != 1 && self && self->HasAudio() && !getHideSelf(self))
        session->RequestSpeak(own);
}

bool IxoMeeting::isOpeningRoomVideos() const
{
    return m_roomVideos->isRunning();
}

void IxoMeeting::openVideosOfRoom()
{
    const int own = getMyUserId();
    const std::vector<int>& present = getUserIdList();
    // The own id goes first and is filtered out of the rest: with 3, 7 and 9 present and 7 the own
    // id, the order is 7, 3, 9. The deque holds its own copy because the list may change before
    // the later slices run.
    std::deque<int> ids{own};
    std::copy_if(present.begin(), present.end(), std::back_inserter(ids), [own](int id) { return id != own; });
    // Each tile costs a native window and a new layout: the room's tiles open
    // a slice at a time after the presence is handled, so a full room never
    // holds the window up for long.
    m_roomVideos->start(std::move(ids), [this, own](int id) {
        if (id == own) {
            SharedRef<CUser> self = getSelfUser();
            if (self && self->HasVideo() && videoAreaHasRoom())
                emit signal_controlVideo(own, getDefaultCameraIndex(self), true);
            return true;
        }
        // Room is tested when a user's turn comes, not when the list is built, since tiles may
        // have opened or closed in between. False means no further tile fits; a user without
        // video, hidden or gone meanwhile still gives true.
        if (!videoAreaHasRoom() || (isVersionType01() && m_videoArea->getVideoCount() > 1))
            return false;
        openVideoIfRoom(id);
        return true;
    });
}

void IxoMeeting::slotOnSpeakChange(int userID, int)
{
    refreshUserTile(userID, true);
}

void IxoMeeting::slotOnUserPropertyChange(int userID, TLVariant property)
{
    const bool renamed = property.HasKey("m_NickName");
    if (renamed)
        makeUserAvatar(userID);
    // For a camera change the signal takes the place of the tile refresh. A new nickname in the
    // same set has already renewed the avatar above; otherwise it also asks for the tiles to be
    // sorted again.
    if (property.HasKey("m_MutliCamera")) {
        emit sig_OnCameraChange(userID);
        return;
    }
    refreshUserTile(userID, renamed);
}

// Ends whatever the own user shares, with a tip for each. The visible dock stands for a running
// application share, because handleAppShare shows it when the own share is accepted.
void IxoMeeting::stopOwnShares()
{
    if (m_dockWidget && m_dockWidget->isVisible()) {
        stopAppShare();
        tip(LngTexts::sys_tip_stop_sharesreen);
    }
    if (isOwnWebShare()) {
        stopWebShare();
        tip(LngTexts::sys_tip_stop_shareweb);
    }
    if (isOwnMediaShare()) {
        stopOwnMediaShare();
        tip(LngTexts::sys_tip_stop_sharemedia);
    }
}

void IxoMeeting::slotOnChairManChange(int oldChairMan, int newChairMan)
{
    if (isFixedProfileMeetingType())
        return;
    if (std::find(getUserIdList().begin(), getUserIdList().end(), newChairMan) == getUserIdList().end())
        return;
    const int own = getMyUserId();
    SharedRef<CUser> chairman = getUserById(newChairMan);
    if (newChairMan != own && chairman && chairman->GetName() && *chairman->GetName() && !isVersionType01())
        tip(QString(LngTexts::sys_tip_chairman_change).replace(QLatin1String("%1"), QString::fromUtf8(chairman->GetName())));
    CMeetingSession* session = getMeetingSession();
    if (newChairMan == own && isFeatureSwitch21() && session && session->HasTelCalls() && !m_sipOn)
        updateVideoForSip();
    if (newChairMan == own && m_launchPage) {
        emit sig_OnLocalPageChange(getFileId(), getPageId(), own);
        m_launchPage = false;
    }
    // Own shares survive as long as the user is either chairman or in control. This covers losing
    // the chair without having control; slotOnHostChange covers the reverse, losing control
    // without being chairman.
    if (oldChairMan == own && newChairMan != own && getControlStatus(getSelfUser()) != ControlStatus::InControl)
        stopOwnShares();
}

void IxoMeeting::slotOnHostChange(int userID, int status)
{
    if (isFixedProfileMeetingType())
        return;
    if (userID != getMyUserId()) {
        SharedRef<CUser> user = getUserById(userID);
        if (!user || !user->GetName() || !*user->GetName() || isVersionType01())
            return;
        const QString name = QString::fromUtf8(user->GetName());
        if (status == ControlStatus::InControl)
            tip(QString(LngTexts::sys_tip_change_doc).replace(QLatin1String("%1"), name));
        else if (status == ControlStatus::None)
            tip(QString(LngTexts::sys_tip_release_mainspeaker).replace(QLatin1String("%1"), name));
        return;
    }
    if (status == ControlStatus::None && !ownUserIsChairman())
        stopOwnShares();
}

void IxoMeeting::slotOnKickOut(int reason)
{
    if (!g_kickOutNoticesHonoured)
        return;
    QString text;
    if (reason != 0)
        text = LngTexts::lng_mask_accountlogined_message;
    else
        text = isVersionType01() ? LngTexts::lng_mask_class_over : LngTexts::lng_mask_kickout_message;
    // Set before LeaveMeeting, because the disconnection that follows checks it to decide whether
    // the window stays open with the mask.
    g_kickedOut = true;
    if (CMeetingSession* session = getMeetingSession())
        session->LeaveMeeting();
    stopMeetingTimers();
    showMask(text);
    emit sig_clearData();
}

void IxoMeeting::slotOnServerRecordChange(bool start, int recorduserID, int)
{
    m_serverRecording = start;
    if (!isFixedProfileMeetingType() && recorduserID == getMyUserId())
        tip(LngTexts::sys_tip_serverrecord);
}

void IxoMeeting::OnVideoDeviceChange(int, bool added)
{
    SharedRef<CUser> self = getSelfUser();
    CMeetingSession* session = getMeetingSession();
    if (!self || !session || getUserType() == UserRole::Observer)
        return;
    VideoDevice* device = session->GetVideoDevice();
    const int cameras = device ? device->GetCameraCount() : 0;
    const bool hasVideo = self->HasVideo();
    // Publishes only a change in whether the user has video at all. A first camera turns it on; a
    // removal turns it off only when the count is 0, so going from two cameras to one sends
    // nothing. No device object counts as no cameras.
    if ((added && !hasVideo) || (!added && hasVideo && cameras == 0)) {
        TLVariant properties;
        properties["m_HasVideo"] = added;
        session->SetUserProperty(properties, getMyUserId());
        refreshTile(getMyUserId(), 0, false);
    }
}

void IxoMeeting::switchFullScreensOff()
{
    // Only a full screen that is on is left: leaving re-lays the window out
    // and would pull an area back from the second screen.
    if (m_videoArea->isFullScreen())
        m_videoArea->fullScreenClicked(false);
    if (m_dataArea->isFullScreen())
        m_dataArea->fullScreenClicked(false);
}

void IxoMeeting::handleMediaShareStarted(int userId, bool started)
{
    switchFullScreensOff();
    emit sig_OnMediaShareMsg(userId, started);
    // Updated after the signal, so handlers that run at once still see the previous owner.
    m_mediaShareOwner = started ? userId : 0;
}

void IxoMeeting::handleAppShare(int userId, bool started)
{
    switchFullScreensOff();
    if (!started) {
        emit sig_OnAppShareMsg(userId, false);
        m_appShareOwner = 0;
        return;
    }
    const int own = getMyUserId();
    if (userId == own) {
        // The result is the id of the user who already shares, or 0 if the way is free. With user
        // 5 sharing, the own attempt reports 5 and its room message is deleted again; with 0 the
        // window gives way to the dock and the share is confirmed.
        emit sig_shareAppResult(m_appShareOwner);
        CMeetingSession* session = getMeetingSession();
        if (m_appShareOwner != 0) {
            if (session) {
                const QByteArray id = ownShareId(RoomMsg::StartAppShare).toLatin1();
                session->DelRoomMsg(RoomMsg::StartAppShare, -2, own, id.constData(), "", nullptr);
            }
        } else {
            hide();
            if (m_dockWidget)
                m_dockWidget->show();
            if (session)
                session->ConfirmAppShare(1);
        }
        return;
    }
    // Only the first sharer counts: a start from another user while an owner is recorded changes
    // nothing and sends no signal.
    if (m_appShareOwner == 0) {
        // Recorded first: the data area's layout change asks whether another
        // user shares, and without document sharing only that shows it.
        m_appShareOwner = userId;
        emit sig_OnAppShareMsg(userId, true);
    }
}
