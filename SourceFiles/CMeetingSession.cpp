#include "CMeetingSession.h"

#include <cstdio>

#include <QByteArray>
#include <QtDebug>

#include "CMeetingEvent.h"
#include "DeploymentSettings.h"
#include "MeetingVocabulary.h"
#include "CUser.h"
#include "CUserMgr.h"
#include "UserProperties.h"
#include "Utilities.h"

namespace {

QString fromEngine(const char* text)
{
    return text ? QString::fromUtf8(text) : QString(QLatin1String(""));
}

bool hasUser(const SharedRef<CUser>& user)
{
    return !user.isNull();
}

int asInt(const TLVariant& value)
{
    TLVariant copy(value);
    return static_cast<int>(copy);
}

bool asBool(const TLVariant& value)
{
    TLVariant copy(value);
    return static_cast<bool>(copy);
}

int memberAsInt(const TLVariant& object, const char* key)
{
    TLVariant copy(object);
    if (!copy.HasKey(key))
        return 0;
    return static_cast<int>(copy[key]);
}

// Traces of synchronised watching go to the developer's console, not to the log.
void debugTrace(const char* format, int userId)
{
    std::fprintf(stderr, format, userId);
}

QByteArray formatId(const char* prefix, int id)
{
    return QByteArray(prefix) + QByteArray::number(id);
}

} // namespace

CMeetingSession::CMeetingSession(CClient* engine)
    : QObject(nullptr)
    , m_engine(engine)
{
    m_engine->SetListener(this);
    m_ownUserId = 0;

    // The application id and key belong to the deployment, not to the program.
    const QByteArray appId = DeploymentSettings::engineAppId();
    const QByteArray appKey = DeploymentSettings::engineAppKey();
    TLVariant options;
    options["sdk_mode"] = 1;
    m_engine->Init(appId.constData(), appKey.constData(), options);

    qRegisterMetaType<TLVariant>("TLVariant");
    connectSignals();
}

CMeetingSession::~CMeetingSession()
{
    std::lock_guard<std::mutex> lock(m_userLock);
    m_keptUsers.clear();
}

template <typename... Args>
void CMeetingSession::relay(void (CMeetingSession::*signal)(Args...), void (CMeetingSession::*handler)(Args...))
{
    connect(this, signal, this, [this, handler](Args... args) {
        runPendingWork();
        (this->*handler)(args...);
    });
}

void CMeetingSession::connectSignals()
{
    // Automatic connections: a signal emitted on an engine thread is queued to
    // the thread the session lives in, keeping the engine's order. Every event
    // but the presence completion first runs the window's pending work (see
    // runBeforeNextEvent).
    relay(&CMeetingSession::ssig_OnConnect, &CMeetingSession::slot_OnConnect);
    relay(&CMeetingSession::ssig_OnDisConnect, &CMeetingSession::slot_OnDisConnect);
    relay(&CMeetingSession::ssig_OnWarning, &CMeetingSession::slot_OnWarning);
    relay(&CMeetingSession::ssig_OnUserIn, &CMeetingSession::slot_OnUserIn);
    relay(&CMeetingSession::ssig_OnUserOut, &CMeetingSession::slot_OnUserOut);
    connect(this, &CMeetingSession::ssig_OnPresentComplete, this, &CMeetingSession::slot_OnPresentComplete);
    relay(&CMeetingSession::ssig_OnCallClientFunction, &CMeetingSession::slot_OnCallClientFunction);
    relay(&CMeetingSession::ssig_OnUserPropertyChange, &CMeetingSession::slot_OnUserPropertyChange);
    relay(&CMeetingSession::ssig_OnRemotePubMsg, &CMeetingSession::slot_OnRemotePubMsg);
    relay(&CMeetingSession::ssig_OnRemoteDelMsg, &CMeetingSession::slot_OnRemoteDelMsg);
    relay(&CMeetingSession::ssig_OnRecTextMsg, &CMeetingSession::slot_OnRecTextMsg);
    relay(&CMeetingSession::ssig_OnMicVolumeReport, &CMeetingSession::slot_OnMicVolumeReport);
    relay(&CMeetingSession::ssig_OnRenderWindowReleased, &CMeetingSession::slot_OnRenderWindowReleased);
    relay(&CMeetingSession::ssig_OnVideoSizeChanged, &CMeetingSession::slot_OnVideoSizeChanged);
    relay(&CMeetingSession::ssig_OnVideoDeviceChange, &CMeetingSession::slot_OnVideoDeviceChange);
    relay(&CMeetingSession::ssig_OnLog, &CMeetingSession::slot_OnLog);
    relay(&CMeetingSession::ssig_OnServerRecordChange, &CMeetingSession::slot_OnServerRecordChange);
    relay(&CMeetingSession::ssig_OnFocusUserChange, &CMeetingSession::slot_OnFocusUserChange);
    relay(&CMeetingSession::ssig_OnCallSipACK, &CMeetingSession::solt_OnCallSipACK);
    relay(&CMeetingSession::ssig_OnVideoForSipChange, &CMeetingSession::slot_OnVideoForSipChange);
}

// ---------------------------------------------------------------------------
// Users and telephone calls

SharedRef<CUser> CMeetingSession::GetUser(int userId)
{
    SharedRef<CUser> user = m_engine->GetUserManager()->GetUser(userId);
    if (hasUser(user))
        return user;
    std::lock_guard<std::mutex> lock(m_userLock);
    auto it = m_keptUsers.find(userId);
    if (it != m_keptUsers.end())
        return it->second;
    return SharedRef<CUser>();
}

SharedRef<CUser> CMeetingSession::GetOwnUser()
{
    return GetUser(m_ownUserId);
}

bool CMeetingSession::IsAutoSyncVideo()
{
    return GetSyncVideoMode() == 1;
}

void CMeetingSession::SetUserCameraList(int userId, const TLVariant& cameras, int)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    setCameraList(user, cameras);
}

void CMeetingSession::SetVideoRenderSize(int, int, int, bool, int)
{
    // The engine scales every video to the window it draws into and offers no
    // operation that takes a render size, so there is nothing to pass on.
}

void CMeetingSession::AddTelCall(const QString& number)
{
    if (!IsTelCalling(number))
        m_telCalls.push_back(number);
}

void CMeetingSession::RemoveTelCall(const QString& number)
{
    for (auto it = m_telCalls.begin(); it != m_telCalls.end(); ++it) {
        if (*it == number) {
            m_telCalls.erase(it);
            return;
        }
    }
}

bool CMeetingSession::IsTelCalling(const QString& number) const
{
    for (const QString& n : m_telCalls) {
        if (n == number)
            return true;
    }
    return false;
}

bool CMeetingSession::HasTelCalls() const
{
    return !m_telCalls.empty();
}

// ---------------------------------------------------------------------------
// Operations that publish or delete room messages

void CMeetingSession::PubRoomMsg(const char* name, int scope, int userId, const char* msgId,
                                 const char* assocMsgId, TLVariant* body)
{
    const TLVariant none;
    PubMsg(name, scope, userId, msgId, assocMsgId, body ? *body : none);
}

void CMeetingSession::DelRoomMsg(const char* name, int scope, int userId, const char* msgId,
                                 const char* assocMsgId, TLVariant*)
{
    DelMsg(name, scope, userId, msgId, assocMsgId);
}

void CMeetingSession::RequestSpeak(int userId)
{
    TLVariant body(isOwnUserChairman());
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
    if (getControlStatus(user) == 2) {
        const QByteArray id = formatId(RoomMsg::RequestControl, userId);
        PubRoomMsg(RoomMsg::RequestControl, -1, userId, id.constData(), "", &granted);
    }
    if (getAudioStatus(user) == 2) {
        const QByteArray id = formatId(RoomMsg::RequestSpeak, userId);
        PubRoomMsg(RoomMsg::RequestSpeak, -1, userId, id.constData(), "", &granted);
    }
}

void CMeetingSession::publishModeMessage(const char* name, bool publish, const TLVariant& body)
{
    if (publish) {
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
    publishModeMessage(RoomMsg::SyncVideoMode, mode != 0, TLVariant(mode == 1));
    m_room.syncVideoOn = mode != 0;
    m_room.syncVideoAuto = mode == 1;
    m_room.watchedVideos.clear();
    if (m_sink)
        m_sink->OnSyncVideoModeChange(m_room.syncVideoOn, m_room.syncVideoAuto);
}

int CMeetingSession::GetSyncVideoMode()
{
    if (!m_room.syncVideoOn)
        return 0;
    return m_room.syncVideoAuto ? 1 : 2;
}

void CMeetingSession::SyncWatchVideo(int userId, int videoId, bool watch)
{
    const QByteArray id = RoomMsg::SyncWatchVideo + QByteArray::number(userId) + QByteArray::number(videoId);
    if (watch) {
        TLVariant entry;
        entry["userID"] = userId;
        entry["videoID"] = videoId;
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
        PubRoomMsg(RoomMsg::MainVideoId, 0, userId, RoomMsg::MainVideoId, RoomMsg::SyncVideoMode, &body);
    } else {
        DelRoomMsg(RoomMsg::MainVideoId, 0, userId, RoomMsg::MainVideoId, RoomMsg::SyncVideoMode, nullptr);
    }
}

void CMeetingSession::ShowWatchVideo(int userId, int videoId, int window, int)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user) || isCameraWatched(user, videoId))
        return;
    setCameraWatched(user, true, videoId);
    const int myId = m_engine->GetMyId();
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
    if (isChairman(GetUser(m_engine->GetMyId())) && IsAutoSyncVideo())
        SyncWatchVideo(userId, videoId, false);
    m_engine->CloseUserVideo(userId, videoId);
}

void CMeetingSession::SetLayoutMode(int layout)
{
    m_room.layoutMode = layout;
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
    const QByteArray second = secondText.toUtf8();
    SendTextMsg(target, text, extra ? *extra : none, second.constData());
}

void CMeetingSession::KickOut(int userId)
{
    CallClientFunction(ClientFunc::ChairmanKickOut, userId, TLVariant(0));
}

void CMeetingSession::StopAppShare()
{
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
    m_engine->StopMediaShare();
    const QByteArray id = formatId(RoomMsg::StartMediaShare, m_ownUserId);
    DelRoomMsg(RoomMsg::StartMediaShare, 0, m_ownUserId, id.constData(), "", nullptr);
}

void CMeetingSession::SetEventSink(CMeetingEvent* sink)
{
    m_sink = sink;
    m_beforeNextEvent = nullptr;
}

void CMeetingSession::runBeforeNextEvent(std::function<void()> work)
{
    m_beforeNextEvent = std::move(work);
}

void CMeetingSession::runPendingWork()
{
    if (!m_beforeNextEvent)
        return;
    // Taken first: the work may handle events of its own.
    const std::function<void()> work = std::move(m_beforeNextEvent);
    m_beforeNextEvent = nullptr;
    work();
}

// ---------------------------------------------------------------------------
// Room state in the GUI thread

bool CMeetingSession::isOwnUserChairman()
{
    return isChairman(GetOwnUser());
}

std::string CMeetingSession::chairmanFunc()
{
    TLVariant info(m_meetingInfo);
    if (!info.HasKey("chairmanfunc"))
        return std::string();
    return qStringToStdString(Utilities::VariantToQString(info["chairmanfunc"]));
}

int CMeetingSession::meetingLayout()
{
    TLVariant info(m_meetingInfo);
    if (!info.HasKey("meetinglayout"))
        return 0;
    return Utilities::VariantToInt(info["meetinglayout"]);
}

void CMeetingSession::applySpeakStatus(int userId, int status)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    const int old = getAudioStatus(user);
    if (old == status)
        return;
    setAudioStatus(user, status);
    const bool opens = old != 1 && status == 1;
    const bool closes = old == 1 && status != 1;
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

void CMeetingSession::applyControlStatus(int userId, int status)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    setControlStatus(user, status);
    if (m_sink)
        m_sink->OnHostChange(userId, status);
}

void CMeetingSession::fillSpeakers()
{
    for (int userId : m_room.fillSpeakers())
        applySpeakStatus(userId, 1);
}

void CMeetingSession::grantControlRequests()
{
    for (int userId : m_room.grantControlRequests()) {
        if (hasUser(GetUser(userId)))
            applyControlStatus(userId, 1);
    }
}

void CMeetingSession::applyControlMode(int mode)
{
    m_room.controlMode = mode;
    if (mode == 1) {
        // Without approval nobody but the chairman keeps control.
        if (!isOwnUserChairman() && getControlStatus(GetOwnUser()) == 1) {
            RoomState::removeAll(m_room.controllers, m_ownUserId);
            const QByteArray id = formatId(RoomMsg::RequestControl, m_ownUserId);
            DelRoomMsg(RoomMsg::RequestControl, 0, m_ownUserId, id.constData(), "", nullptr);
            applyControlStatus(m_ownUserId, 0);
        }
    } else {
        grantControlRequests();
    }
    if (m_sink)
        m_sink->OnControlModeChange(mode);
}

void CMeetingSession::changeChairman(int newChairman)
{
    const int previous = m_room.chairman;
    if (newChairman == previous)
        return;
    SharedRef<CUser> old = GetUser(previous);
    if (hasUser(old))
        old->SetProperty("m_UserType", TLVariant(0));
    SharedRef<CUser> now = GetUser(newChairman);
    if (hasUser(now))
        now->SetProperty("m_UserType", TLVariant(1));
    m_room.chairman = newChairman;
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
        if (m_room.layoutMode != MeetingLayout::None)
            SetLayoutMode(meetingLayout() + 1);
    }
    if (m_sink)
        m_sink->OnChairManChange(previous, newChairman);
}

void CMeetingSession::handlePublished(const QString& name, int scope, int userId, const QString& msgId,
                                      const QString& assocMsgId, const TLVariant& body)
{
    switch (roomMessageOf(name)) {
    case RoomMessage::RequestSpeak: {
        const RoomState::SpeakOutcome out = m_room.publishSpeak(userId, asBool(body));
        if (out.hasEvicted) {
            applySpeakStatus(out.evicted, 0);
            if (out.evicted == m_ownUserId) {
                const QByteArray id = formatId(RoomMsg::RequestSpeak, out.evicted);
                DelRoomMsg(RoomMsg::RequestSpeak, -2, out.evicted, id.constData(), "", nullptr);
            }
        }
        if (out.becameSpeaker)
            applySpeakStatus(userId, 1);
        else if (out.queued)
            applySpeakStatus(userId, 2);
        break;
    }
    case RoomMessage::ChairmanChange:
        changeChairman(userId);
        break;
    case RoomMessage::SpeakMode:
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
        m_room.watchedVideos.clear();
        if (m_sink)
            m_sink->OnSyncVideoModeChange(true, m_room.syncVideoAuto);
        break;
    case RoomMessage::SyncWatchVideo: {
        debugTrace("~UlqMeeting~session OnPublish SyncWatchVideo,user id: %d.\n", userId);
        const int video = memberAsInt(body, "videoID");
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
        m_room.mainVideoId = video;
        break;
    }
    case RoomMessage::RequestControl: {
        const bool inControl = m_room.publishControl(userId, asBool(body));
        applyControlStatus(userId, inControl ? 1 : 2);
        break;
    }
    case RoomMessage::StartAppShare:
        m_room.appSharer = userId;
        if (m_sink)
            m_sink->OnAppShareMsg(userId, true);
        break;
    case RoomMessage::StartMediaShare:
        m_room.mediaSharer = userId;
        [[fallthrough]];
    default:
        if (m_sink)
            m_sink->OnRemotePubMsg(name, scope, userId, msgId, assocMsgId, body);
        break;
    }
}

void CMeetingSession::handleDeleted(const QString& name, int scope, int userId, const QString& msgId,
                                    const QString& assocMsgId, const TLVariant& body)
{
    switch (roomMessageOf(name)) {
    case RoomMessage::RequestSpeak:
        applySpeakStatus(userId, 0);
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
        const int video = memberAsInt(body, "videoID");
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
        m_room.dropController(userId);
        applyControlStatus(userId, 0);
        grantControlRequests();
        break;
    case RoomMessage::StartAppShare:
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

void CMeetingSession::handleConnected(int id)
{
    m_ownUserId = id;
    m_meetingInfo = m_engine->GetMeetingInfo();
    applyChairmanFuncAtConnect();
}

void CMeetingSession::applyChairmanFuncAtConnect()
{
    const std::string c = chairmanFunc();
    if (!RoomState::chairmanFuncSet(c, 0, '1') && m_room.speakMode == 0) {
        m_room.speakMode = 1;
        if (m_sink)
            m_sink->OnSpeakModeChange(1);
    }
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

void CMeetingSession::fallBackToMeetingDefaults()
{
    const std::string c = chairmanFunc();
    const TLVariant none;
    struct Mode
    {
        const char* name;
        int current;
    };
    const Mode modes[] = {{RoomMsg::SpeakMode, m_room.speakMode},
                          {RoomMsg::ControlMode, m_room.controlMode},
                          {RoomMsg::AllowRecord, m_room.recordMode}};
    for (std::size_t i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(modes[i].name);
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
        if (thirdId != 0 && hasUser(own) && own->GetThirdId() == thirdId) {
            CallClientFunction(ClientFunc::ChairmanKickOut, userId, TLVariant(1));
            return;
        }
    }
    if (m_sink)
        m_sink->OnUserIn(userId);
    const int type = user->GetType();
    if (type == 4 || type == 7) {
        TLVariant props;
        props["m_HasAudio"] = true;
        SetUserProperty(props, 0);
        setAudioStatus(user, 1);
        RoomState::appendOnce(m_room.speakers, userId);
        OpenUserAudio(userId);
        AddTelCall(stdStringToQString(getTelNumber(user)));
    }
}

void CMeetingSession::userLeft(int userId)
{
    SharedRef<CUser> user = GetUser(userId);
    const TLVariant none;
    const QString noId;
    if (getAudioStatus(user) != 0)
        handleDeleted(QLatin1String(RoomMsg::RequestSpeak), -1, userId, noId, noId, none);
    if (m_room.appSharer == userId)
        handleDeleted(QLatin1String(RoomMsg::StartAppShare), 0, userId, noId, noId, none);
    if (m_room.mediaSharer == userId)
        handleDeleted(QLatin1String(RoomMsg::StartMediaShare), 0, userId, noId, noId, none);
    if (getControlStatus(user) != 0)
        handleDeleted(QLatin1String(RoomMsg::RequestControl), -1, userId, noId, noId, none);
    if (isChairman(user))
        fallBackToMeetingDefaults();
    const int type = user->GetType();
    if (type == 4 || type == 7)
        RemoveTelCall(stdStringToQString(getTelNumber(user)));
}

bool CMeetingSession::acceptKickOut(int callerUserId, int reason)
{
    if (reason == 0) {
        // Only the chairman the room agrees on may send a user away.
        if (callerUserId != 0 && callerUserId == m_room.chairman)
            return true;
    } else if (reason == 1) {
        // Only a later login of the same account may replace this one.
        SharedRef<CUser> caller = GetUser(callerUserId);
        SharedRef<CUser> own = GetOwnUser();
        if (hasUser(caller) && hasUser(own) && caller->GetThirdId() != 0
            && caller->GetThirdId() == own->GetThirdId())
            return true;
    }
    qWarning("ignored %s with parameter %d from user %d, who may not send it", ClientFunc::ChairmanKickOut, reason, callerUserId);
    return false;
}

void CMeetingSession::resetRoom()
{
    m_room.reset();
    m_telCalls.clear();
}

// ---------------------------------------------------------------------------
// Slots (GUI thread)

void CMeetingSession::slot_OnConnect(QString result, int id)
{
    if (result == QLatin1String("NetConnection.Connect.Success"))
        handleConnected(id);
    else if (result == QLatin1String("NetConnection.Connect.Exception"))
        resetRoom();
    // Every other result leaves the user in front of the connection mask;
    // the log is where it can be found afterwards.
    if (result != QLatin1String("NetConnection.Connect.Success"))
        qWarning().noquote() << "connect result" << result << "- the meeting is not connected";
    if (m_sink)
        m_sink->OnConnect(result, id);
}

void CMeetingSession::slot_OnDisConnect(int code)
{
    if (m_sink)
        m_sink->OnDisConnect(code);
    resetRoom();
}

void CMeetingSession::slot_OnWarning(int)
{
}

void CMeetingSession::slot_OnUserIn(int userId)
{
    if (!hasUser(GetUser(userId)))
        return;
    userArrived(userId);
}

void CMeetingSession::slot_OnUserOut(int userId)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    userLeft(userId);
    if (m_sink)
        m_sink->OnUserOut(userId);
    const int keptId = user->GetUserId();
    user = SharedRef<CUser>();
    std::lock_guard<std::mutex> lock(m_userLock);
    m_keptUsers.erase(keptId);
}

void CMeetingSession::slot_OnPresentComplete()
{
    m_room.presenceComplete = true;
    if (m_sink)
        m_sink->OnPresentComplete();
}

void CMeetingSession::slot_OnCallClientFunction(QString name, int callerUserId, TLVariant parameter)
{
    switch (clientFunctionOf(name)) {
    case ClientFunction::ChairmanKickOut: {
        const int reason = asInt(parameter);
        if (!acceptKickOut(callerUserId, reason))
            return;
        if (m_sink)
            m_sink->OnKickOut(reason);
        break;
    }
    case ClientFunction::WatchBuddyVideo: {
        const unsigned int video = static_cast<unsigned int>(parameter);
        if (m_room.addOwnVideoWatcher(int(video)))
            OpenLocalVideo(int(video));
        break;
    }
    default:
        break;
    }
    if (m_sink)
        m_sink->OnCallClientFunction(name, callerUserId, parameter);
}

void CMeetingSession::slot_OnUserPropertyChange(int userId, TLVariant properties)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    if (properties.HasKey("m_AllowVideoControl"))
        setAllowVideoControl(user, static_cast<bool>(properties["m_AllowVideoControl"]));
    if (properties.HasKey("m_MutliCamera"))
        SetUserCameraList(userId, properties["m_MutliCamera"]);
    if (m_sink)
        m_sink->OnUserPropertyChange(userId, properties);
}

void CMeetingSession::slot_OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                                          TLVariant body)
{
    handlePublished(name, scope, userId, msgId, assocMsgId, body);
}

void CMeetingSession::slot_OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                                          TLVariant body)
{
    handleDeleted(name, scope, userId, msgId, assocMsgId, body);
}

void CMeetingSession::slot_OnRecTextMsg(int first, int second, QString text, TLVariant extra, QString secondText)
{
    if (m_sink)
        m_sink->OnReceiveTextMsg(first, second, text, extra, secondText);
}

void CMeetingSession::slot_OnMicVolumeReport(int volume)
{
    if (m_sink)
        m_sink->OnMicVolumeReport(volume);
}

void CMeetingSession::slot_OnRenderWindowReleased(int userId, int videoId)
{
    if (m_sink)
        m_sink->OnReleaseWidget(userId, videoId);
}

void CMeetingSession::slot_OnVideoSizeChanged(int userId, int videoId, int width, int height)
{
    if (m_sink)
        m_sink->OnVideoSizeChanged(userId, videoId, width, height);
}

void CMeetingSession::slot_OnVideoDeviceChange(int deviceIndex, bool added)
{
    if (m_sink)
        m_sink->OnVideoDeviceChanged(deviceIndex, added);
}

void CMeetingSession::slot_OnLog(QString text)
{
    if (m_sink)
        m_sink->onLog(text);
}

void CMeetingSession::slot_OnServerRecordChange(bool started, int userId, int videoId)
{
    if (m_sink)
        m_sink->OnServerRecordChange(started, userId, videoId);
}

void CMeetingSession::slot_OnFocusUserChange(bool set, int userId, int videoId)
{
    if (m_sink)
        m_sink->OnFocusUserChange(set, userId, videoId);
}

void CMeetingSession::solt_OnCallSipACK(QString text, int status)
{
    if (m_sink)
        m_sink->OnTelStatus(text, status);
}

void CMeetingSession::slot_OnVideoForSipChange(bool set, int userId, int videoId)
{
    if (m_sink)
        m_sink->OnVideoForSipChange(set, userId, videoId);
}

// ---------------------------------------------------------------------------
// IClientListener: engine threads. Only copy, decode and queue, apart from
// keeping a leaving user resolvable until the GUI thread has handled it.

void CMeetingSession::OnConnect(const char* result, int id)
{
    emit ssig_OnConnect(fromEngine(result), id);
}

void CMeetingSession::OnDisConnect(int code)
{
    emit ssig_OnDisConnect(code);
}

void CMeetingSession::OnWarning(int code)
{
    emit ssig_OnWarning(code);
}

void CMeetingSession::OnUserIn(int userId)
{
    emit ssig_OnUserIn(userId);
}

void CMeetingSession::OnUserOut(int userId)
{
    SharedRef<CUser> user = GetUser(userId);
    if (hasUser(user)) {
        const int keptId = user->GetUserId();
        std::lock_guard<std::mutex> lock(m_userLock);
        m_keptUsers[keptId] = user;
    }
    emit ssig_OnUserOut(userId);
}

void CMeetingSession::OnPresentComplete()
{
    emit ssig_OnPresentComplete();
}

void CMeetingSession::OnCallClientFunction(const char* name, int callerUserId, const TLVariant& parameter)
{
    emit ssig_OnCallClientFunction(fromEngine(name), callerUserId, parameter);
}

void CMeetingSession::OnUserPropertyChange(int userId, const TLVariant& properties)
{
    emit ssig_OnUserPropertyChange(userId, properties);
}

void CMeetingSession::OnRemotePubMsg(const char* name, int scope, int userId, const char* msgId,
                                     const char* assocMsgId, const TLVariant& body)
{
    emit ssig_OnRemotePubMsg(fromEngine(name), scope, userId, fromEngine(msgId), fromEngine(assocMsgId), body);
}

void CMeetingSession::OnRemoteDelMsg(const char* name, int scope, int userId, const char* msgId,
                                     const char* assocMsgId, const TLVariant& body)
{
    emit ssig_OnRemoteDelMsg(fromEngine(name), scope, userId, fromEngine(msgId), fromEngine(assocMsgId), body);
}

void CMeetingSession::OnRecTextMsg(int first, int second, const char* text, const TLVariant& extra,
                                   const char* secondText)
{
    emit ssig_OnRecTextMsg(first, second, fromEngine(text), extra, fromEngine(secondText));
}

void CMeetingSession::OnMicVolumeReport(int volume)
{
    emit ssig_OnMicVolumeReport(volume);
}

void CMeetingSession::OnRenderWindowReleased(int userId, int videoId)
{
    emit ssig_OnRenderWindowReleased(userId, videoId);
}

void CMeetingSession::OnVideoSizeChanged(int userId, int videoId, int width, int height)
{
    emit ssig_OnVideoSizeChanged(userId, videoId, width, height);
}

void CMeetingSession::OnVideoDeviceChange(int deviceIndex, bool added)
{
    emit ssig_OnVideoDeviceChange(deviceIndex, added);
}

void CMeetingSession::OnServerRecordChange(bool started, int userId, int videoId)
{
    emit ssig_OnServerRecordChange(started, userId, videoId);
}

void CMeetingSession::OnFocusUserChange(bool set, int userId, int videoId)
{
    emit ssig_OnFocusUserChange(set, userId, videoId);
}

void CMeetingSession::OnCallSipACK(const char* text, int status)
{
    emit ssig_OnCallSipACK(fromEngine(text), status);
}

void CMeetingSession::OnLog(const char* text)
{
    emit ssig_OnLog(fromEngine(text));
}

void CMeetingSession::OnVideoForSipChange(bool set, int userId, int videoId)
{
    emit ssig_OnVideoForSipChange(set, userId, videoId);
}

// ---------------------------------------------------------------------------
// CClient: forwarded unchanged to the engine, apart from the operations
// that only the session's own watch operations may reach and the reserved
// slots the session answers itself.

void CMeetingSession::Init(const char* appId, const char* appKey, const TLVariant& options)
{
    m_engine->Init(appId, appKey, options);
}

void CMeetingSession::Reserved1()
{
    m_engine->Reserved1();
}

void CMeetingSession::SetProxy(int type, const char* host, int port, const char* user, const char* password)
{
    m_engine->SetProxy(type, host, port, user, password);
}

void CMeetingSession::SetListener(IClientListener* listener)
{
    m_engine->SetListener(listener);
}

void CMeetingSession::JoinMeeting(const char* host, int port, const char* nickname, const char* meetingId, const char* password, int thirdId, int userRole, const TLVariant& options)
{
    m_engine->JoinMeeting(host, port, nickname, meetingId, password, thirdId, userRole, options);
}

void CMeetingSession::LeaveMeeting()
{
    m_engine->LeaveMeeting();
}

void CMeetingSession::SetWhiteBoard(IWhiteBroad* board)
{
    m_engine->SetWhiteBoard(board);
}

void CMeetingSession::StartLocalRecord(const char* filePath)
{
    m_engine->StartLocalRecord(filePath);
}

void CMeetingSession::StopLocalRecord()
{
    m_engine->StopLocalRecord();
}

void CMeetingSession::StartServerRecord(int userId, int videoId)
{
    m_engine->StartServerRecord(userId, videoId);
}

void CMeetingSession::StopServerRecord()
{
    m_engine->StopServerRecord();
}

AudioDevice* CMeetingSession::GetAudioDevice()
{
    return m_engine->GetAudioDevice();
}

VideoDevice* CMeetingSession::GetVideoDevice()
{
    return m_engine->GetVideoDevice();
}

int CMeetingSession::GetMyId()
{
    return m_engine->GetMyId();
}

CUserMgr* CMeetingSession::GetUserManager()
{
    return m_engine->GetUserManager();
}

void CMeetingSession::SendTextMsg(int target, const char* text, const TLVariant& extra, const char* secondText)
{
    m_engine->SendTextMsg(target, text, extra, secondText);
}

void CMeetingSession::OpenLocalVideo(int videoId)
{
    m_engine->OpenLocalVideo(videoId);
}

void CMeetingSession::Reserved17()
{
    m_engine->Reserved17();
}

void CMeetingSession::ShowVideo(int userId, int window, int videoId, int flag)
{
    m_engine->ShowVideo(userId, window, videoId, flag);
}

void CMeetingSession::CloseVideo(int userId, int videoId)
{
    m_engine->CloseVideo(userId, videoId);
}

void CMeetingSession::OpenLocalAudio()
{
    m_engine->OpenLocalAudio();
}

void CMeetingSession::CloseLocalAudio()
{
    m_engine->CloseLocalAudio();
}

void CMeetingSession::OpenUserAudio(int userId)
{
    m_engine->OpenUserAudio(userId);
}

void CMeetingSession::CloseUserAudio(int userId)
{
    m_engine->CloseUserAudio(userId);
}

void CMeetingSession::SetUserProperty(const TLVariant& properties, int userId)
{
    m_engine->SetUserProperty(properties, userId);
}

void CMeetingSession::CallClientFunction(const char* name, int targetUserId, const TLVariant& parameter)
{
    m_engine->CallClientFunction(name, targetUserId, parameter);
}

void CMeetingSession::PubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId, const TLVariant& body)
{
    m_engine->PubMsg(name, scope, userId, msgId, assocMsgId, body);
}

void CMeetingSession::DelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId)
{
    m_engine->DelMsg(name, scope, userId, msgId, assocMsgId);
}

void CMeetingSession::ConfirmAppShare(int confirm)
{
    m_engine->ConfirmAppShare(confirm);
}

void CMeetingSession::ShowAppShare(int userId, int window)
{
    m_engine->ShowAppShare(userId, window);
}

void CMeetingSession::CloseAppShare(int userId)
{
    m_engine->CloseAppShare(userId);
}

void CMeetingSession::SetShareHintWindow(int window, int width, int height, int reserved, int interval)
{
    m_engine->SetShareHintWindow(window, width, height, reserved, interval);
}

void CMeetingSession::SetSubtitle(int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, bool transparent, int bkColor, int tail1, int tail2)
{
    m_engine->SetSubtitle(align, italic, bold, strikeOut, underline, size, textColor, family, text, transparent, bkColor, tail1, tail2);
}

void CMeetingSession::SetScrollBanner(bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, int option1, int option2, bool transparent, int bkColor, int tail1, int tail2)
{
    m_engine->SetScrollBanner(italic, bold, strikeOut, underline, size, textColor, family, text, option1, option2, transparent, bkColor, tail1, tail2);
}

void CMeetingSession::SetUserBanner(int userId, int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, bool transparent, int bkColor, int tail1, int tail2)
{
    m_engine->SetUserBanner(userId, align, italic, bold, strikeOut, underline, size, textColor, family, text, transparent, bkColor, tail1, tail2);
}

void CMeetingSession::SetUserScroll(int userId, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, int option1, int option2, bool transparent, int bkColor, int tail1, int tail2)
{
    m_engine->SetUserScroll(userId, italic, bold, strikeOut, underline, size, textColor, family, text, option1, option2, transparent, bkColor, tail1, tail2);
}

void CMeetingSession::ClearSubtitle()
{
    m_engine->ClearSubtitle();
}

void CMeetingSession::ClearScrollBanner()
{
    m_engine->ClearScrollBanner();
}

void CMeetingSession::ClearUserBanner(int userId)
{
    m_engine->ClearUserBanner(userId);
}

void CMeetingSession::ClearUserScroll(int userId)
{
    m_engine->ClearUserScroll(userId);
}

void CMeetingSession::OpenCameraControl(int protocolIndex, int portIndex)
{
    m_engine->OpenCameraControl(protocolIndex, portIndex);
}

void CMeetingSession::CloseCameraControl()
{
    m_engine->CloseCameraControl();
}

void CMeetingSession::Reserved43()
{
    m_engine->Reserved43();
}

void CMeetingSession::OpenCameraControlFor(int cameraIndex, int protocolIndex, int portIndex)
{
    m_engine->OpenCameraControlFor(cameraIndex, protocolIndex, portIndex);
}

void CMeetingSession::SetControlCamera(int cameraIndex)
{
    m_engine->SetControlCamera(cameraIndex);
}

void CMeetingSession::MoveCamera(int videoId, int action)
{
    m_engine->MoveCamera(videoId, action);
}

void CMeetingSession::Reserved47()
{
    m_engine->Reserved47();
}

int CMeetingSession::GetLocalVideoBitrate(int videoId)
{
    return m_engine->GetLocalVideoBitrate(videoId);
}

int CMeetingSession::GetVideoBitrate(int userId, int videoId)
{
    return m_engine->GetVideoBitrate(userId, videoId);
}

void CMeetingSession::PlayMedia(int window, const char* path)
{
    m_engine->PlayMedia(window, path);
}

void CMeetingSession::SetShareWidth(int width)
{
    m_engine->SetShareWidth(width);
}

void CMeetingSession::GetMediaPosition(int* durationSeconds, double* playedFraction)
{
    m_engine->GetMediaPosition(durationSeconds, playedFraction);
}

void CMeetingSession::PauseMedia(bool paused)
{
    m_engine->PauseMedia(paused);
}

void CMeetingSession::SeekMedia(double fraction)
{
    m_engine->SeekMedia(fraction);
}

void CMeetingSession::StartBroadcast(const char* title, int kind)
{
    m_engine->StartBroadcast(title, kind);
}

void CMeetingSession::StopBroadcast()
{
    m_engine->StopBroadcast();
}

void CMeetingSession::ShowBroadcast(int window)
{
    m_engine->ShowBroadcast(window);
}

void CMeetingSession::CloseBroadcast()
{
    m_engine->CloseBroadcast();
}

TLVariant CMeetingSession::GetMeetingInfo()
{
    return m_engine->GetMeetingInfo();
}

void CMeetingSession::Reserved61(int)
{
}

void CMeetingSession::Reserved62(int)
{
}

void CMeetingSession::ShowUserVideo(int, int, int, int)
{
}

void CMeetingSession::CloseUserVideo(int, int)
{
}

void CMeetingSession::SetFocusVideo(int userId, int videoId, bool focus)
{
    m_engine->SetFocusVideo(userId, videoId, focus);
}

void CMeetingSession::SetSipOptions(const TLVariant& options)
{
    m_engine->SetSipOptions(options);
}

void CMeetingSession::SetVideoForSip(int reserved, int userId, int videoId)
{
    m_engine->SetVideoForSip(reserved, userId, videoId);
}

void CMeetingSession::SetVideoMask(int ownUserId, int a, int x, int y, int width, int height, int b)
{
    m_engine->SetVideoMask(ownUserId, a, x, y, width, height, b);
}

void CMeetingSession::ClearVideoMask(int ownUserId, int a, int b)
{
    m_engine->ClearVideoMask(ownUserId, a, b);
}

void CMeetingSession::Reserved71(int)
{
}

int CMeetingSession::Reserved72(int, int)
{
    return 0;
}

int CMeetingSession::TakeSnapshot(int userId, int videoId, const char* fileName)
{
    return m_engine->TakeSnapshot(userId, videoId, fileName);
}

void CMeetingSession::SetScreenShareQuality(ScreenShareQuality* quality)
{
    m_engine->SetScreenShareQuality(quality);
}
