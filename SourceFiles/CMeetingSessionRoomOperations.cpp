// The meeting session: the operations the windows call to publish or delete
// room messages and to change the room's modes.

#include "CMeetingSession.h"
#include "CMeetingSessionCommon.h"

#include "CMeetingEvent.h"
#include "MeetingVocabulary.h"
#include "UserProperties.h"

using namespace meetingsession;

// Publishes and deletes the room messages behind speaking, control, modes, watching and sharing.
// Everything goes out through PubRoomMsg or DelRoomMsg, which lead to PubMsg and DelMsg. A
// deletion must rebuild the id used for publishing, so per-user ids are the message name plus the
// user id, and modes use the bare name. The mode setters store the new value in m_room at once,
// without waiting for the room's echo, and the getters read it from there.
void CMeetingSession::PubRoomMsg(const char* name, int scope, int userId, const char* msgId,
                                 const char* assocMsgId, TLVariant* body)
{
    const TLVariant none;
    // A null body is allowed and is sent as an empty variant, since PubMsg needs a reference.
    PubMsg(name, scope, userId, msgId, assocMsgId, body ? *body : none);
}

// The body is ignored because DelMsg has none; the parameter only keeps the signature parallel to
// PubRoomMsg.
void CMeetingSession::DelRoomMsg(const char* name, int scope, int userId, const char* msgId,
                                 const char* assocMsgId, TLVariant*)
{
    DelMsg(name, scope, userId, msgId, assocMsgId);
}

void CMeetingSession::RequestSpeak(int userId)
{
    // The body tells whether the sender is chairman. True is also the value ChangeChairman
    // publishes as a grant, so a chairman's own request goes out in granted form.
    TLVariant body(isOwnUserChairman());
    // For user 7 the id is the message name followed by 7. A repeated request thus reuses its id,
    // and CancelSpeak can rebuild it.
    const QByteArray id = formatId(RoomMsg::RequestSpeak, userId);
    PubRoomMsg(RoomMsg::RequestSpeak, -1, userId, id.constData(), "", &body);
}

void CMeetingSession::CancelSpeak(int userId)
{
    const QByteArray id = formatId(RoomMsg::RequestSpeak, userId);
    DelRoomMsg(RoomMsg::RequestSpeak, -1, userId, id.constData(), "", nullptr);
}

void CMeetingSession::RequestControl(int userId)
{
    TLVariant body(isOwnUserChairman());
    const QByteArray id = formatId(RoomMsg::RequestControl, userId);
    PubRoomMsg(RoomMsg::RequestControl, -1, userId, id.constData(), "", &body);
}

void CMeetingSession::CancelControl(int userId)
{
    const QByteArray id = formatId(RoomMsg::RequestControl, userId);
    DelRoomMsg(RoomMsg::RequestControl, -1, userId, id.constData(), "", nullptr);
}

void CMeetingSession::ChangeChairman(int userId)
{
    PubRoomMsg(RoomMsg::ChairmanChange, -1, userId, "", "", nullptr);
    // The new chairman's own pending requests are granted with the role.
    SharedRef<CUser> user = GetUser(userId);
    TLVariant granted(true);
    // Only a request still waiting is published again, under its original id but with true as the
    // body. A user who asked for nothing gets nothing.
    if (getControlStatus(user) == ControlStatus::Waiting) {
        const QByteArray id = formatId(RoomMsg::RequestControl, userId);
        PubRoomMsg(RoomMsg::RequestControl, -1, userId, id.constData(), "", &granted);
    }
    if (getAudioStatus(user) == SpeakStatus::Waiting) {
        const QByteArray id = formatId(RoomMsg::RequestSpeak, userId);
        PubRoomMsg(RoomMsg::RequestSpeak, -1, userId, id.constData(), "", &granted);
    }
}

// The mode's name serves as its message id, so each mode has a single message in the room, tied to
// ChairmanChange as the associated id. Publishing turns the mode on and deleting turns it off.
void CMeetingSession::publishModeMessage(const char* name, bool publish, const TLVariant& body)
{
    if (publish) {
        // PubRoomMsg wants a non-const pointer, hence the copy of the const body.
        TLVariant copy(body);
        PubRoomMsg(name, 0, 0, name, RoomMsg::ChairmanChange, &copy);
    } else {
        DelRoomMsg(name, 0, 0, name, RoomMsg::ChairmanChange, nullptr);
    }
}

void CMeetingSession::SetSpeakMode(int mode)
{
    m_room.speakMode = mode;
    if (mode == 1) {
        publishModeMessage(RoomMsg::SpeakMode, true, TLVariant());
        return;
    }
    // Any value but 1 removes the message and then lets fillSpeakers act on the mode just stored;
    // that is why m_room is written first.
    publishModeMessage(RoomMsg::SpeakMode, false, TLVariant());
    fillSpeakers();
}

int CMeetingSession::GetSpeakMode()
{
    return m_room.speakMode;
}

void CMeetingSession::SetControlMode(int mode)
{
    m_room.controlMode = mode;
    if (mode == 1) {
        publishModeMessage(RoomMsg::ControlMode, true, TLVariant());
        return;
    }
    // Same pattern as the speak mode: with the message gone, the waiting control requests are
    // dealt with.
    publishModeMessage(RoomMsg::ControlMode, false, TLVariant());
    grantControlRequests();
}

int CMeetingSession::GetControlMode()
{
    return m_room.controlMode;
}

void CMeetingSession::SetRecordMode(int mode)
{
    m_room.recordMode = mode;
    publishModeMessage(RoomMsg::AllowRecord, mode == 1, TLVariant());
}

int CMeetingSession::GetRecordMode()
{
    return m_room.recordMode;
}

void CMeetingSession::SetSyncVideoMode(int mode)
{
    // Mode 1 publishes true, any other non-zero mode publishes false, and 0 deletes the message.
    publishModeMessage(RoomMsg::SyncVideoMode, mode != 0, TLVariant(mode == 1));
    m_room.syncVideoOn = mode != 0;
    m_room.syncVideoAuto = mode == 1;
    // Videos watched under the previous setting are forgotten on every call, even if the mode
    // stays the same, and before the sink is told.
    m_room.watchedVideos.clear();
    if (m_sink)
        m_sink->OnSyncVideoModeChange(m_room.syncVideoOn, m_room.syncVideoAuto);
}

int CMeetingSession::GetSyncVideoMode()
{
    if (!m_room.syncVideoOn)
        return 0;
    // Two flags are mapped back to one number: off gives 0, on with auto gives 1, on without auto
    // gives 2. A mode set as 5 therefore reads back as 2.
    return m_room.syncVideoAuto ? 1 : 2;
}

void CMeetingSession::SyncWatchVideo(int userId, int videoId, bool watch)
{
    const QByteArray id = RoomMsg::SyncWatchVideo + QByteArray::number(userId) + QByteArray::number(videoId);
    if (watch) {
        TLVariant entry;
        entry["userID"] = userId;
        entry["videoID"] = videoId;
        // The entry is recorded locally and then published with the same content, so this client's
        // list does not depend on the message coming back.
        m_room.addWatchedVideo(entry);
        debugTrace("~UlqMeeting~publish SyncWatchVideo,user id: %d.\n", userId);
        PubRoomMsg(RoomMsg::SyncWatchVideo, 0, userId, id.constData(), RoomMsg::SyncVideoMode, &entry);
    } else {
        m_room.removeWatchedVideo(userId, videoId);
        debugTrace("~UlqMeeting~delete SyncWatchVideo,user id: %d.\n", userId);
        DelRoomMsg(RoomMsg::SyncWatchVideo, 0, userId, id.constData(), RoomMsg::SyncVideoMode, nullptr);
    }
}

void CMeetingSession::SetMainVideo(int userId, int videoId, bool on)
{
    if (on) {
        TLVariant body(videoId);
        // The id is the bare name whichever user is chosen, so the main video is a single message.
        // Switching it off does not use videoId.
        PubRoomMsg(RoomMsg::MainVideoId, 0, userId, RoomMsg::MainVideoId, RoomMsg::SyncVideoMode, &body);
    } else {
        DelRoomMsg(RoomMsg::MainVideoId, 0, userId, RoomMsg::MainVideoId, RoomMsg::SyncVideoMode, nullptr);
    }
}

void CMeetingSession::ShowWatchVideo(int userId, int videoId, int window, int)
{
    SharedRef<CUser> user = GetUser(userId);
    // An already watched camera returns early, which prevents a second publish and a second engine
    // call.
    if (!hasUser(user) || isCameraWatched(user, videoId))
        return;
    setCameraWatched(user, true, videoId);
    const int myId = m_engine->GetMyId();
    // Only a chairman in automatic mode makes the others follow. If the camera is the chairman's
    // own, it is also opened locally.
    if (isChairman(GetUser(myId)) && IsAutoSyncVideo()) {
        SyncWatchVideo(userId, videoId, true);
        if (userId == myId)
            OpenLocalVideo(videoId);
    }
    m_engine->ShowUserVideo(window, userId, videoId, 1);
}

void CMeetingSession::CloseWatchVideo(int userId, int videoId)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user) || !isCameraWatched(user, videoId))
        return;
    setCameraWatched(user, false, videoId);
    // Mirrors ShowWatchVideo: the mark is cleared, the shared entry is withdrawn under the same
    // condition, and then the engine closes the picture.
    if (isChairman(GetUser(m_engine->GetMyId())) && IsAutoSyncVideo())
        SyncWatchVideo(userId, videoId, false);
    m_engine->CloseUserVideo(userId, videoId);
}

void CMeetingSession::SetLayoutMode(int layout)
{
    m_room.layoutMode = layout;
    // MeetingLayout::None deletes the message; any other layout is published as the body.
    publishModeMessage(RoomMsg::LayoutMode, layout != MeetingLayout::None, TLVariant(layout));
}

bool CMeetingSession::HasLayoutMode()
{
    return m_room.layoutMode != MeetingLayout::None;
}

void CMeetingSession::SetLockRoom(bool locked)
{
    m_room.roomLocked = locked;
    publishModeMessage(RoomMsg::LockRoom, locked, TLVariant());
}

bool CMeetingSession::IsRoomLocked()
{
    return m_room.roomLocked;
}

void CMeetingSession::SendTextMsg(int target, const char* text, TLVariant* extra, QString secondText)
{
    const TLVariant none;
    // The UTF-8 bytes need a named variable, because constData points into it and must stay valid
    // until the send returns.
    const QByteArray second = secondText.toUtf8();
    SendTextMsg(target, text, extra ? *extra : none, second.constData());
}

void CMeetingSession::KickOut(int userId)
{
    // The 0 is the reason that slot_OnCallClientFunction reads with asInt on the receiving side.
    CallClientFunction(ClientFunc::ChairmanKickOut, userId, TLVariant(0));
}

void CMeetingSession::StopAppShare()
{
    // The engine stops sharing first, then the announcement is deleted under the id built from the
    // user's own number.
    m_engine->StopAppShare();
    const QByteArray id = formatId(RoomMsg::StartAppShare, m_ownUserId);
    DelRoomMsg(RoomMsg::StartAppShare, 0, m_ownUserId, id.constData(), "", nullptr);
}

void CMeetingSession::CallTel(const char* number, const char* name, int hangUp)
{
    m_engine->CallTel(number, name, hangUp);
}

void CMeetingSession::StopMediaShare()
{
    // Same sequence as StopAppShare, with the media message's name in the id.
    m_engine->StopMediaShare();
    const QByteArray id = formatId(RoomMsg::StartMediaShare, m_ownUserId);
    DelRoomMsg(RoomMsg::StartMediaShare, 0, m_ownUserId, id.constData(), "", nullptr);
}
