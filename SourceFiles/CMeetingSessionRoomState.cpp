// The meeting session: room messages as they arrive, the room state they
// change, and the users' arrival and departure, all in the GUI thread.

#include "CMeetingSession.h"
#include "CMeetingSessionCommon.h"

#include <QtDebug>

#include "CMeetingEvent.h"
#include "MeetingVocabulary.h"
#include "UserProperties.h"
#include "Utilities.h"

namespace {

// The speak, control and video sync messages carry their flag as the body itself, so the whole
// variant is read as a bool and not one of its members.
bool asBool(const TLVariant& value)
{
    TLVariant copy(value);
    return static_cast<bool>(copy);
}

} // namespace

using namespace meetingsession;

bool CMeetingSession::isOwnUserChairman()
{
    return isChairman(GetOwnUser());
}

// The string is read by position in applyChairmanFuncAtConnect and fallBackToMeetingDefaults: 0
// speak mode, 1 control mode, 2 recording, 3 layout, 4 video sync. A missing key gives an empty
// string, which goes through the same tests.
std::string CMeetingSession::chairmanFunc()
{
    TLVariant info(m_meetingInfo);
    if (!info.HasKey("chairmanfunc"))
        return std::string();
    return qStringToStdString(Utilities::VariantToQString(info["chairmanfunc"]));
}

// The callers add 1 to get a room layout mode, so a meetinglayout of 2 becomes mode 3 and a
// missing key becomes mode 1.
int CMeetingSession::meetingLayout()
{
    TLVariant info(m_meetingInfo);
    if (!info.HasKey("meetinglayout"))
        return 0;
    return Utilities::VariantToInt(info["meetinglayout"]);
}

// Speak status changes from room messages come through here, so the stored status, the audio
// channel and the sink move together. An unknown user or an unchanged status ends the call early,
// which keeps a repeated message from opening audio twice or notifying the sink again.
void CMeetingSession::applySpeakStatus(int userId, int status)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    const int old = getAudioStatus(user);
    if (old == status)
        return;
    setAudioStatus(user, status);
    // Audio follows only the steps into and out of Speaking. Waiting to Speaking opens it and
    // Speaking to None closes it, while None to Waiting changes the status and informs the sink
    // but leaves audio alone.
    const bool opens = old != SpeakStatus::Speaking && status == SpeakStatus::Speaking;
    const bool closes = old == SpeakStatus::Speaking && status != SpeakStatus::Speaking;
    if (userId == m_ownUserId) {
        if (opens)
            OpenLocalAudio();
        else if (closes)
            CloseLocalAudio();
    } else {
        if (opens)
            OpenUserAudio(userId);
        else if (closes)
            CloseUserAudio(userId);
    }
    if (m_sink)
        m_sink->OnSpeakChange(userId, status);
}

// Unlike applySpeakStatus, this does not compare with the old status, so the sink hears of a
// repeated status too.
void CMeetingSession::applyControlStatus(int userId, int status)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    setControlStatus(user, status);
    if (m_sink)
        m_sink->OnHostChange(userId, status);
}

// Runs after a speaker has gone or speak mode has ended. The room state picks the ids, and this
// gives each one the status, audio and notification that go with speaking.
void CMeetingSession::fillSpeakers()
{
    for (int userId : m_room.fillSpeakers())
        applySpeakStatus(userId, SpeakStatus::Speaking);
}

void CMeetingSession::grantControlRequests()
{
    for (int userId : m_room.grantControlRequests()) {
        if (hasUser(GetUser(userId)))
            applyControlStatus(userId, ControlStatus::InControl);
    }
}

// Mode 1 takes control only from the own user, and only if that user has it and is not chairman;
// other users' status is not touched here. Any other mode hands control to the requests the room
// state grants.
void CMeetingSession::applyControlMode(int mode)
{
    m_room.controlMode = mode;
    if (mode == 1) {
        // Without approval nobody but the chairman keeps control.
        if (!isOwnUserChairman() && getControlStatus(GetOwnUser()) == ControlStatus::InControl) {
            // The own user leaves the controller list before the request is deleted and the status
            // changes, so the list does not still name a user whose status is None.
            RoomState::removeAll(m_room.controllers, m_ownUserId);
            const QByteArray id = formatId(RoomMsg::RequestControl, m_ownUserId);
            DelRoomMsg(RoomMsg::RequestControl, 0, m_ownUserId, id.constData(), "", nullptr);
            applyControlStatus(m_ownUserId, ControlStatus::None);
        }
    } else {
        grantControlRequests();
    }
    if (m_sink)
        m_sink->OnControlModeChange(mode);
}

// Either id may have no user behind it, for example 0 before there is a chairman, so each property
// write is guarded on its own. The room records the new id even when that user is unknown.
// Announcing the same chairman again does nothing, so the modes below are not sent twice.
void CMeetingSession::changeChairman(int newChairman)
{
    const int previous = m_room.chairman;
    if (newChairman == previous)
        return;
    SharedRef<CUser> old = GetUser(previous);
    if (hasUser(old))
        old->SetProperty(UserProp::UserType, TLVariant(UserRole::Attendee));
    SharedRef<CUser> now = GetUser(newChairman);
    if (hasUser(now))
        now->SetProperty(UserProp::UserType, TLVariant(UserRole::Chairman));
    m_room.chairman = newChairman;
    // Both conditions matter. Clients that are not the new chairman skip the block, so the modes
    // are sent by one client, and a handover from user 5 to user 9 sends nothing because the room
    // had a chairman before.
    if (previous == 0 && newChairman == m_engine->GetMyId()) {
        // The first chairman makes the modes read at connect the room's own.
        if (m_room.speakMode == 1)
            SetSpeakMode(1);
        if (m_room.controlMode == 1)
            SetControlMode(1);
        if (m_room.recordMode == 1)
            SetRecordMode(1);
        if (m_room.syncVideoOn)
            SetSyncVideoMode(1);
        // The layout sent comes from the meeting information and not from m_room.layoutMode, which
        // only decides whether to send one.
        if (m_room.layoutMode != MeetingLayout::None)
            SetLayoutMode(meetingLayout() + 1);
    }
    if (m_sink)
        m_sink->OnChairManChange(previous, newChairman);
}

// Applies one room message to the room state, the user and the sink. Besides real messages,
// fallBackToMeetingDefaults calls it with user 0 and an empty body, so a case reached from there
// cannot count on a real sender. Names without a case of their own go to the sink unchanged.
void CMeetingSession::handlePublished(const QString& name, int scope, int userId, const QString& msgId,
                                      const QString& assocMsgId, const TLVariant& body)
{
    switch (roomMessageOf(name)) {
    case RoomMessage::RequestSpeak: {
        // One request can change two users: the sender may start speaking or wait, and another
        // speaker may have to stop for it. The evicted user is handled first, so that audio is
        // closed before the new speaker's is opened.
        const RoomState::SpeakOutcome out = m_room.publishSpeak(userId, asBool(body));
        if (out.hasEvicted) {
            applySpeakStatus(out.evicted, SpeakStatus::None);
            // Each client updates the evicted user's status, but only that user's own client
            // deletes the request, so the room gets one deletion and not one from every
            // participant.
            if (out.evicted == m_ownUserId) {
                const QByteArray id = formatId(RoomMsg::RequestSpeak, out.evicted);
                DelRoomMsg(RoomMsg::RequestSpeak, -2, out.evicted, id.constData(), "", nullptr);
            }
        }
        if (out.becameSpeaker)
            applySpeakStatus(userId, SpeakStatus::Speaking);
        else if (out.queued)
            applySpeakStatus(userId, SpeakStatus::Waiting);
        break;
    }
    case RoomMessage::ChairmanChange:
        changeChairman(userId);
        break;
    case RoomMessage::SpeakMode:
        // The message's existence is the mode: publishing sets 1 whatever the body holds, and
        // handleDeleted sets 0. Control mode, recording and the room lock work the same way.
        m_room.speakMode = 1;
        if (m_sink)
            m_sink->OnSpeakModeChange(1);
        break;
    case RoomMessage::ControlMode:
        applyControlMode(1);
        break;
    case RoomMessage::AllowRecord:
        m_room.recordMode = 1;
        if (m_sink)
            m_sink->OnRecordModeChange(1);
        break;
    case RoomMessage::SyncVideoMode:
        m_room.syncVideoOn = true;
        m_room.syncVideoAuto = asBool(body);
        // Entries collected under the previous setting do not carry over; SyncWatchVideo messages
        // that arrive later fill the list again.
        m_room.watchedVideos.clear();
        if (m_sink)
            m_sink->OnSyncVideoModeChange(true, m_room.syncVideoAuto);
        break;
    case RoomMessage::SyncWatchVideo: {
        debugTrace("~UlqMeeting~session OnPublish SyncWatchVideo,user id: %d.\n", userId);
        const int video = Utilities::VariantMemberAsInt(body, "videoID");
        // Opening the own camera and informing the sink depend on synchronisation being on, but
        // the entry is recorded below in either case.
        if (m_room.syncVideoOn) {
            if (userId == m_ownUserId)
                OpenLocalVideo(video);
            if (m_sink)
                m_sink->OnSyncWatchVideo(userId, video, true);
        }
        m_room.addWatchedVideo(body);
        break;
    }
    case RoomMessage::LayoutMode:
        m_room.layoutMode = asInt(body);
        if (m_sink)
            m_sink->OnLayoutChange(m_room.layoutMode);
        break;
    case RoomMessage::LockRoom:
        m_room.roomLocked = true;
        if (m_sink)
            m_sink->OnLockRoomChange(true);
        break;
    case RoomMessage::MainVideoId: {
        const int video = asInt(body);
        if (m_sink)
            m_sink->OnMainVideo(userId, video, true);
        // Kept because the deletion reports this stored number to the sink and does not read one
        // from its body.
        m_room.mainVideoId = video;
        break;
    }
    case RoomMessage::RequestControl: {
        // A control request evicts nobody, so the sender ends up either in control or waiting and
        // there is no third outcome to handle.
        const bool inControl = m_room.publishControl(userId, asBool(body));
        applyControlStatus(userId, inControl ? ControlStatus::InControl : ControlStatus::Waiting);
        break;
    }
    case RoomMessage::StartAppShare:
        m_room.appSharer = userId;
        if (m_sink)
            m_sink->OnAppShareMsg(userId, true);
        break;
    case RoomMessage::StartMediaShare:
        // The sharer is remembered so that userLeft can end the share if that user goes. The fall
        // through then gives the sink the complete message, including the body, through
        // OnRemotePubMsg.
        m_room.mediaSharer = userId;
        [[fallthrough]];
    default:
        if (m_sink)
            m_sink->OnRemotePubMsg(name, scope, userId, msgId, assocMsgId, body);
        break;
    }
}

// Undoes what handlePublished set up. It also serves userLeft and fallBackToMeetingDefaults, which
// call it for messages that nobody deleted, with empty ids or user 0, so the cases must work
// without a body from the network.
void CMeetingSession::handleDeleted(const QString& name, int scope, int userId, const QString& msgId,
                                    const QString& assocMsgId, const TLVariant& body)
{
    switch (roomMessageOf(name)) {
    case RoomMessage::RequestSpeak:
        // The order matters: the status change closes the audio, dropSpeaker then takes the user
        // out of the room state, and only after that does fillSpeakers give the free place to
        // others.
        applySpeakStatus(userId, SpeakStatus::None);
        m_room.dropSpeaker(userId);
        fillSpeakers();
        break;
    case RoomMessage::SpeakMode:
        m_room.speakMode = 0;
        fillSpeakers();
        if (m_sink)
            m_sink->OnSpeakModeChange(0);
        break;
    case RoomMessage::ControlMode:
        // These are the same steps as applyControlMode(0): store the mode, grant the requests,
        // then inform the sink.
        m_room.controlMode = 0;
        grantControlRequests();
        if (m_sink)
            m_sink->OnControlModeChange(0);
        break;
    case RoomMessage::AllowRecord:
        m_room.recordMode = 0;
        if (m_sink)
            m_sink->OnRecordModeChange(0);
        break;
    case RoomMessage::SyncVideoMode:
        m_room.syncVideoOn = false;
        m_room.syncVideoAuto = false;
        m_room.watchedVideos.clear();
        if (m_sink)
            m_sink->OnSyncVideoModeChange(false, false);
        break;
    case RoomMessage::SyncWatchVideo: {
        debugTrace("~UlqMeeting~session OnDelete SyncWatchVideo,user id: %d.\n", userId);
        const int video = Utilities::VariantMemberAsInt(body, "videoID");
        // The sink is informed only while synchronisation is on, but the entry is removed
        // regardless, so the list matches the messages still in force.
        if (m_room.syncVideoOn && m_sink)
            m_sink->OnSyncWatchVideo(userId, video, false);
        m_room.removeWatchedVideo(userId, video);
        break;
    }
    case RoomMessage::LockRoom:
        m_room.roomLocked = false;
        if (m_sink)
            m_sink->OnLockRoomChange(false);
        break;
    case RoomMessage::LayoutMode:
        m_room.layoutMode = MeetingLayout::None;
        if (m_sink)
            m_sink->OnLayoutChange(MeetingLayout::None);
        break;
    case RoomMessage::MainVideoId:
        if (m_sink)
            m_sink->OnMainVideo(userId, m_room.mainVideoId, false);
        break;
    case RoomMessage::RequestControl:
        // The user is dropped before the requests are granted, so that the place given up counts
        // as free.
        m_room.dropController(userId);
        applyControlStatus(userId, ControlStatus::None);
        grantControlRequests();
        break;
    case RoomMessage::StartAppShare:
        // With the sharer cleared, userLeft does not end the same share a second time when that
        // user leaves later.
        m_room.appSharer = 0;
        if (m_sink)
            m_sink->OnAppShareMsg(userId, false);
        break;
    case RoomMessage::StartMediaShare:
        m_room.mediaSharer = 0;
        if (m_sink)
            m_sink->OnMediaShareMsg(userId, false);
        break;
    default:
        if (m_sink)
            m_sink->OnRemoteDelMsg(name, scope, userId, msgId, assocMsgId, body);
        break;
    }
}

// The own id and the meeting information must be in place before the last call, which compares
// users with the id and reads its settings from the information.
void CMeetingSession::handleConnected(int id)
{
    m_ownUserId = id;
    m_meetingInfo = m_engine->GetMeetingInfo();
    applyChairmanFuncAtConnect();
}

// Sets the starting modes on this client without publishing them; changeChairman publishes them if
// the own user becomes the first chairman. Positions 0 to 2 are tested against '1' and a failed
// test turns the mode on, while positions 3 and 4 are tested against '0' and a passed test turns
// it on. A mode that is already on is left as it is, and none is turned off here.
void CMeetingSession::applyChairmanFuncAtConnect()
{
    const std::string c = chairmanFunc();
    if (!RoomState::chairmanFuncSet(c, 0, '1') && m_room.speakMode == 0) {
        m_room.speakMode = 1;
        if (m_sink)
            m_sink->OnSpeakModeChange(1);
    }
    // Goes through applyControlMode and not a plain assignment, because an own user who has
    // control without being chairman must also give it up.
    if (!RoomState::chairmanFuncSet(c, 1, '1') && m_room.controlMode == 0)
        applyControlMode(1);
    if (!RoomState::chairmanFuncSet(c, 2, '1') && m_room.recordMode == 0) {
        m_room.recordMode = 1;
        if (m_sink)
            m_sink->OnRecordModeChange(1);
    }
    if (RoomState::chairmanFuncSet(c, 3, '0') && m_room.layoutMode == MeetingLayout::None) {
        m_room.layoutMode = meetingLayout() + 1;
        if (m_sink)
            m_sink->OnLayoutChange(m_room.layoutMode);
    }
    if (RoomState::chairmanFuncSet(c, 4, '0') && !m_room.syncVideoOn) {
        m_room.syncVideoOn = true;
        m_room.syncVideoAuto = true;
        m_room.watchedVideos.clear();
        if (m_sink)
            m_sink->OnSyncVideoModeChange(true, true);
    }
}

// Runs when the chairman leaves. It compares each mode with the meeting's setting and calls the
// message handlers where they differ, so state, waiting users and the sink change just as for a
// real message. Unlike the connect step it also turns modes off. Nothing is published from here;
// the associated id ChairmanChange marks the cause.
void CMeetingSession::fallBackToMeetingDefaults()
{
    const std::string c = chairmanFunc();
    const TLVariant none;
    struct Mode
    {
        const char* name;
        int current;
    };
    // The order must match positions 0 to 2 of the chairmanfunc string, because the loop uses i
    // for both.
    const Mode modes[] = {{RoomMsg::SpeakMode, m_room.speakMode},
                          {RoomMsg::ControlMode, m_room.controlMode},
                          {RoomMsg::AllowRecord, m_room.recordMode}};
    for (std::size_t i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(modes[i].name);
        // A passed test means the mode should be off. With speakMode 1 and a passed test at
        // position 0, handleDeleted sets it to 0 and fills the speakers; with speakMode 0 and a
        // failed test, handlePublished sets it to 1. When both agree, nothing is called.
        const bool free = RoomState::chairmanFuncSet(c, i, '1');
        if (free && modes[i].current == 1)
            handleDeleted(name, 0, 0, name, QLatin1String(RoomMsg::ChairmanChange), none);
        else if (!free && modes[i].current == 0)
            handlePublished(name, 0, 0, name, QLatin1String(RoomMsg::ChairmanChange), none);
    }
    const bool layout = RoomState::chairmanFuncSet(c, 3, '0');
    if (!layout && m_room.layoutMode != MeetingLayout::None)
        handleDeleted(QLatin1String(RoomMsg::LayoutMode), 0, 0, QLatin1String(RoomMsg::LayoutMode),
                      QLatin1String(RoomMsg::ChairmanChange), none);
    else if (layout && m_room.layoutMode == MeetingLayout::None)
        handlePublished(QLatin1String(RoomMsg::LayoutMode), 0, 0, QLatin1String(RoomMsg::LayoutMode),
                        QLatin1String(RoomMsg::ChairmanChange), none);
    const bool sync = RoomState::chairmanFuncSet(c, 4, '0');
    if (!sync && m_room.syncVideoOn)
        handleDeleted(QLatin1String(RoomMsg::SyncVideoMode), 0, 0, QLatin1String(RoomMsg::SyncVideoMode),
                      QLatin1String(RoomMsg::ChairmanChange), none);
    else if (sync && !m_room.syncVideoOn)
        handlePublished(QLatin1String(RoomMsg::SyncVideoMode), 0, 0, QLatin1String(RoomMsg::SyncVideoMode),
                        QLatin1String(RoomMsg::ChairmanChange), none);
    // The lock has no position in the chairmanfunc string, so it is always released when the
    // chairman goes.
    if (m_room.roomLocked)
        handleDeleted(QLatin1String(RoomMsg::LockRoom), 0, 0, QLatin1String(RoomMsg::LockRoom),
                      QLatin1String(RoomMsg::ChairmanChange), none);
}

void CMeetingSession::userArrived(int userId)
{
    SharedRef<CUser> user = GetUser(userId);
    // A second login of the own account sends the earlier one away. The own
    // user is skipped: an engine that lists it before the presence is
    // complete must not make the client send itself away.
    if (!m_room.presenceComplete && userId != m_ownUserId) {
        const int thirdId = user->GetThirdId();
        SharedRef<CUser> own = GetOwnUser();
        // An id of 0 is not compared, since two users without a web-system id would otherwise
        // count as the same account.
        if (thirdId != 0 && hasUser(own) && own->GetThirdId() == thirdId) {
            // Parameter 1 is the reason that acceptKickOut checks against the shared account id.
            // The return leaves the earlier login out of OnUserIn, so the sink is not told of a
            // user who is being sent away.
            CallClientFunction(ClientFunc::ChairmanKickOut, userId, TLVariant(1));
            return;
        }
    }
    if (m_sink)
        m_sink->OnUserIn(userId);
    // A telephone participant starts out speaking, with no RequestSpeak message. The status is set
    // directly and not through applySpeakStatus, so the sink gets OnUserIn but no OnSpeakChange,
    // and the audio has to be opened here.
    if (UserKind::isTelephone(user->GetType())) {
        TLVariant props;
        props["m_HasAudio"] = true;
        SetUserProperty(props, 0);
        setAudioStatus(user, SpeakStatus::Speaking);
        RoomState::appendOnce(m_room.speakers, userId);
        OpenUserAudio(userId);
        AddTelCall(stdStringToQString(getTelNumber(user)));
    }
}

// Ends what the user still had in the room by running the deletion handlers as if the messages had
// been withdrawn. The status tests compare with None, so a request that was only waiting is
// removed as well.
void CMeetingSession::userLeft(int userId)
{
    SharedRef<CUser> user = GetUser(userId);
    const TLVariant none;
    const QString noId;
    if (getAudioStatus(user) != SpeakStatus::None)
        handleDeleted(QLatin1String(RoomMsg::RequestSpeak), -1, userId, noId, noId, none);
    if (m_room.appSharer == userId)
        handleDeleted(QLatin1String(RoomMsg::StartAppShare), 0, userId, noId, noId, none);
    if (m_room.mediaSharer == userId)
        handleDeleted(QLatin1String(RoomMsg::StartMediaShare), 0, userId, noId, noId, none);
    if (getControlStatus(user) != ControlStatus::None)
        handleDeleted(QLatin1String(RoomMsg::RequestControl), -1, userId, noId, noId, none);
    // Comes after the user's own requests are gone, because ending speak or control mode promotes
    // other users and the one leaving must not be among them.
    if (isChairman(user))
        fallBackToMeetingDefaults();
    if (UserKind::isTelephone(user->GetType()))
        RemoveTelCall(stdStringToQString(getTelNumber(user)));
}

// Accepts two reasons, each with its own proof; any other reason, or a failed proof, is logged and
// refused.
bool CMeetingSession::acceptKickOut(int callerUserId, int reason)
{
    if (reason == 0) {
        // Only the chairman the room agrees on may send a user away.
        if (callerUserId != 0 && callerUserId == m_room.chairman)
            return true;
    } else if (reason == 1) {
        // Only a later login of the same account may replace this one.
        SharedRef<CUser> caller = GetUser(callerUserId);
        // This is the receiving side of the request userArrived sends. Both users must be known
        // and share a web-system id other than 0.
        SharedRef<CUser> own = GetOwnUser();
        if (hasUser(caller) && hasUser(own) && caller->GetThirdId() != 0
            && caller->GetThirdId() == own->GetThirdId())
            return true;
    }
    qWarning("ignored %s with parameter %d from user %d, who may not send it", ClientFunc::ChairmanKickOut, reason, callerUserId);
    return false;
}

// Clears the room and the telephone list without informing the sink. The own id and the meeting
// information stay until handleConnected replaces them.
void CMeetingSession::resetRoom()
{
    m_room.reset();
    m_telCalls.clear();
}
