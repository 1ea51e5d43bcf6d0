// The meeting window: the services the panels call - shares, broadcast,
// server recording, focus and SIP video, documents.

#include "IxoMeeting.h"
#include "IxoMeetingCommon.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "UserProperties.h"
#include "meeting/DataAreaRules.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockWidget.h"

using namespace meetingwindow;

// ---------------------------------------------------------------------------
// Services for the panels

bool IxoMeeting::isDockWidgetVisible() const
{
    return m_dockWidget && m_dockWidget->isVisible();
}

void IxoMeeting::setUserListPopped(bool popped)
{
    if (m_dockWidget)
        m_dockWidget->setUserListPopped(popped);
}

void IxoMeeting::setChatPopped(bool popped)
{
    if (m_dockWidget)
        m_dockWidget->setChatPopped(popped);
}

bool IxoMeeting::isOwnWebShare() const
{
    // Owner 0 means no share, so it is excluded before the ids are compared. With own id 5, owner
    // 5 is an own share, owner 8 another's, and owner 0 makes both this test and isOtherWebShare
    // false.
    return m_webShareOwner != 0 && m_webShareOwner == getMyUserId();
}

bool IxoMeeting::isOtherWebShare() const
{
    return m_webShareOwner != 0 && m_webShareOwner != getMyUserId();
}

bool IxoMeeting::isOwnMediaShare() const
{
    return m_mediaShareOwner != 0 && m_mediaShareOwner == getMyUserId();
}

bool IxoMeeting::isOtherMediaShare() const
{
    return m_mediaShareOwner != 0 && m_mediaShareOwner != getMyUserId();
}

bool IxoMeeting::isOtherAppShare() const
{
    return m_appShareOwner != 0 && m_appShareOwner != getMyUserId();
}

void IxoMeeting::startWebShare()
{
    // Only announces the share. The owner is set in handleWebSharePublished when the announcement
    // comes back, since another user may have been first.
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    const QByteArray id = ownShareId(RoomMsg::StartWebShare).toLatin1();
    TLVariant body;
    session->PubRoomMsg(RoomMsg::StartWebShare, -1, getMyUserId(), id.constData(), "", &body);
}

void IxoMeeting::stopWebShare()
{
    // Cleared at once, without waiting for the room, so the share also ends locally when there is
    // no session. The id must equal the one startWebShare published.
    m_webShareOwner = 0;
    if (CMeetingSession* session = getMeetingSession()) {
        const QByteArray id = ownShareId(RoomMsg::StartWebShare).toLatin1();
        TLVariant body;
        session->DelRoomMsg(RoomMsg::StartWebShare, 0, getMyUserId(), id.constData(), "", &body);
    }
    emit sig_showShareWebBtn(false);
}

void IxoMeeting::startAppShare()
{
    // In fixed-profile meetings nothing is published here: the window makes way for the dock, and
    // stopAppShare later brings it back.
    if (isFixedProfileMeetingType()) {
        hide();
        if (m_dockWidget)
            m_dockWidget->show();
        return;
    }
    if (CMeetingSession* session = getMeetingSession()) {
        const QByteArray id = ownShareId(RoomMsg::StartAppShare).toLatin1();
        session->PubMsg(RoomMsg::StartAppShare, -1, getMyUserId(), id.constData(), "", TLVariant());
    }
}

void IxoMeeting::stopAppShare()
{
    if (CMeetingSession* session = getMeetingSession())
        session->StopAppShare();
    // Reset before the layout is applied again below, so that the layout no longer sees a running
    // share.
    m_appShareOwner = 0;
    if (m_dockWidget)
        m_dockWidget->hide();
    OnPopVedioArea(false);
    if (isFeatureSwitch14())
        emit signal_OnPopChat(false);
    if (isFeatureSwitchCombo())
        emit signal_OnShowUserList(false);
    emit sig_initTabWidget();
    // Passes the current layout again on purpose, to rearrange the areas after the share. The
    // window is shown only afterwards, as startAppShare may have hidden it.
    slotOnLayoutChange(m_layout);
    showMaximized();
    raise();
}

void IxoMeeting::startMediaShare(const QString& path)
{
    // Files that are not audio-only are announced to the room, and the owner is set when the
    // message returns. Audio-only files skip the room and are handled locally below.
    if (!DataAreaRules::isAudioOnly(path, m_localMediaTypes)) {
        if (CMeetingSession* session = getMeetingSession()) {
            const QByteArray id = ownShareId(RoomMsg::StartMediaShare).toLatin1();
            TLVariant body = utf8String(path);
            session->PubRoomMsg(RoomMsg::StartMediaShare, -1, getMyUserId(), id.constData(), "", &body);
        }
        return;
    }
    m_mediaPlaying = true;
    // Feeds the message into this client's own slot as if the room had sent it. With no owner yet,
    // handleMediaSharePublished then signals playback of the path and makes the local user the
    // owner.
    slotOnRemotePubMsg(QLatin1String(RoomMsg::StartMediaShare), getMyUserId(), getMyUserId(),
                       ownShareId(RoomMsg::StartMediaShare), QString(), utf8String(path));
}

void IxoMeeting::setLocalMediaTypes(const QString& types)
{
    m_localMediaTypes = types;
}

void IxoMeeting::stopOwnMediaShare()
{
    m_mediaPlaying = false;
    // Signalled while the owner is still set, so directly connected receivers can still see whose
    // share is ending.
    emit sig_OnMediaShareAction(false, QString());
    m_mediaShareOwner = 0;
}

void IxoMeeting::startBroadcast()
{
    m_broadcaster = getMyUserId();
    const int type = getMeetingType();
    // Audio broadcasts use mode 0, both video types 1 and desktop 2. For any other type the mode
    // stays -1 and the session is not asked to start.
    int mode = -1;
    if (type == MeetingType::AudioBroadcast)
        mode = 0;
    else if (type == MeetingType::VideoBroadcastWithData || type == MeetingType::VideoBroadcast)
        mode = 1;
    else if (type == MeetingType::DesktopBroadcast)
        mode = 2;
    CMeetingSession* session = getMeetingSession();
    if (session && mode >= 0) {
        const QByteArray title = getMeetingTitle().toUtf8();
        session->StartBroadcast(title.constData(), mode);
    }
    // Reports a change from nobody to the local user; stopBroadcast reports the reverse.
    m_dataArea->OnChairManChange(0, getMyUserId());
}

void IxoMeeting::stopBroadcast()
{
    m_broadcaster = 0;
    if (CMeetingSession* session = getMeetingSession())
        session->StopBroadcast();
    m_dataArea->OnChairManChange(getMyUserId(), 0);
}

void IxoMeeting::startServerRecord(int userId, int videoId)
{
    m_serverRecording = true;
    if (CMeetingSession* session = getMeetingSession())
        session->StartServerRecord(userId, videoId);
}

void IxoMeeting::stopServerRecord()
{
    m_serverRecording = false;
    if (CMeetingSession* session = getMeetingSession())
        session->StopServerRecord();
}

void IxoMeeting::setFocusVideo(int userId, int videoId, bool focus)
{
    if (focus) {
        m_focus.moveTo(userId, videoId);
    } else {
        m_focus.clear();
    }
    // Two tiles can be affected, the previous focus and the one passed in, so both are refreshed.
    // The second waits until the session knows the new focus.
    if (m_focus.prevUserId != 0)
        refreshTile(m_focus.prevUserId, m_focus.prevVideoId, false);
    if (CMeetingSession* session = getMeetingSession())
        session->SetFocusVideo(userId, videoId, focus);
    refreshTile(userId, videoId, false);
}

void IxoMeeting::setVideoForSip(bool set, int userId, int videoId)
{
    if (set) {
        // Setting only records the choice; updateVideoForSip sends it to the session. Clearing,
        // below, takes effect at once.
        m_sip.moveTo(userId, videoId);
        return;
    }
    m_sip.userId = m_sip.videoId = 0;
    if (m_sip.prevUserId != 0)
        refreshTile(m_sip.prevUserId, m_sip.prevVideoId, false);
    if (CMeetingSession* session = getMeetingSession())
        session->SetVideoForSip(0, 0, 0);
    // The previous ids are cleared last because the refresh above still needs them.
    m_sip.prevUserId = m_sip.prevVideoId = 0;
}

void IxoMeeting::updateVideoForSip()
{
    // Without a choice, the local camera comes first, then the first other attendee with video in
    // list order. If own user 5 has no camera, 7 has no video and 9 has, 9 is taken. The pick is
    // kept, so later calls don't search again until it is cleared.
    if (m_sip.userId == 0) {
        const int own = getMyUserId();
        SharedRef<CUser> self = getSelfUser();
        if (self && self->HasVideo()) {
            m_sip.userId = own;
            m_sip.videoId = getDefaultCameraIndex(self);
        } else {
            for (int id : getUserIdList()) {
                if (id == own)
                    continue;
                SharedRef<CUser> user = getUserById(id);
                if (user && isAttendeeType(user->GetType()) && user->HasVideo()) {
                    m_sip.userId = id;
                    m_sip.videoId = getDefaultCameraIndex(user);
                    break;
                }
            }
        }
        // Nobody has video, so nothing is sent. The id stays 0 and the next call searches again.
        if (m_sip.userId == 0)
            return;
    }
    if (m_sip.prevUserId != 0)
        refreshTile(m_sip.prevUserId, m_sip.prevVideoId, false);
    if (CMeetingSession* session = getMeetingSession())
        session->SetVideoForSip(1, m_sip.userId, m_sip.videoId);
    refreshTile(m_sip.userId, m_sip.videoId, false);
}

bool IxoMeeting::isAttendeeType(int type)
{
    return type == 1 || type == 2 || type == 3;
}

int IxoMeeting::uploadDocument(const QString& path, bool convert)
{
    return m_dataArea->uploadDocument(path, convert);
}

void IxoMeeting::deleteDocument(int fileid)
{
    m_dataArea->deleteDocument(fileid);
}

void IxoMeeting::setCurrentPage(int fileid, int pageid)
{
    // The two values are checked separately, so either can change alone: file -1 with page 3 turns
    // the page and keeps the document. File id 0 is accepted, page 0 is not.
    if (fileid >= 0)
        m_currentFileId = fileid;
    if (pageid > 0)
        m_currentPageId = pageid;
}
