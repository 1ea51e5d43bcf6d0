// The meeting session: the engine's events, queued from the engine's threads
// and handled in the GUI thread.

#include "CMeetingSession.h"
#include "CMeetingSessionCommon.h"

#include <QtDebug>

#include "CMeetingEvent.h"
#include "MeetingVocabulary.h"
#include "UserProperties.h"

namespace {

// Carries each engine event from the engine's threads to the window layer in two halves. The On...
// methods run on the engine's side, turn C strings into QString and emit a matching ssig_ signal;
// the slot_ methods receive it in the GUI thread, update the room or user state where the event
// calls for it, and pass it to m_sink when one is set. The GUI half works on m_room without a
// lock. m_keptUsers is touched by both halves and is therefore guarded by m_userLock: OnUserOut
// fills it and slot_OnUserOut empties it.
QString fromEngine(const char* text)
{
    // A null pointer becomes an empty string, so the slots need no null case. Other text is copied
    // as UTF-8, which frees the queued event from the lifetime of the engine's buffer.
    return text ? QString::fromUtf8(text) : QString(QLatin1String(""));
}

} // namespace

using namespace meetingsession;

// ---------------------------------------------------------------------------
// Slots (GUI thread)

void CMeetingSession::slot_OnConnect(QString result, int id)
{
    // Room state is brought up to date before the sink hears the result. An Exception result both
    // resets the room and is logged below; an unknown result is only logged and passed on.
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
    // The order is the reverse of slot_OnConnect: the sink is told first, while the room's modes
    // still hold their last values, and only then are they reset.
    if (m_sink)
        m_sink->OnDisConnect(code);
    resetRoom();
}

// Warnings end here; neither the log nor the sink gets them.
void CMeetingSession::slot_OnWarning(int)
{
}

void CMeetingSession::slot_OnUserIn(int userId)
{
    // The event was queued, so the user may no longer be found by the time it is handled; the
    // arrival is then dropped.
    if (!hasUser(GetUser(userId)))
        return;
    userArrived(userId);
}

void CMeetingSession::slot_OnUserOut(int userId)
{
    // OnUserOut kept a reference for this lookup, so a user the engine has already let go can
    // still be found here.
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    userLeft(userId);
    if (m_sink)
        m_sink->OnUserOut(userId);
    // The key is read from the user object, as OnUserOut did when storing it, and has to be read
    // before the reference is dropped.
    const int keptId = user->GetUserId();
    user = SharedRef<CUser>();
    // The lock is taken only after userLeft and the sink have run. std::mutex is not recursive, so
    // holding it across them would deadlock if either took it again.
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
        // A refused kick-out returns at once, so the sink gets neither OnKickOut nor the general
        // call at the end. An accepted one produces both, in that order.
        if (!acceptKickOut(callerUserId, reason))
            return;
        if (m_sink)
            m_sink->OnKickOut(reason);
        break;
    }
    case ClientFunction::WatchBuddyVideo: {
        const unsigned int video = static_cast<unsigned int>(parameter);
        // The camera is opened only when addOwnVideoWatcher answers true; the sink is informed
        // either way.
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
    // A change may carry just some properties. Testing for the key first keeps an absent one from
    // overwriting the user's current value, and both updates precede the sink so that it reads the
    // new state.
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
    // The sink is not called here; everything that follows from a room message is left to
    // handlePublished, and for deletions to handleDeleted.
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

// The name is spelt solt_, and a connection made by name must use that spelling. The sink knows
// the event as OnTelStatus.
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
    // The user is stored before the signal is emitted, otherwise the GUI thread could handle the
    // departure first and find nobody. For user 7 the entry m_keptUsers[7] lives from here until
    // slot_OnUserOut erases it. The inner block releases the lock before the emit.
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
    // A queued Qt connection copies its arguments, so the variant reaches the slot independent of
    // the engine's reference. This also requires TLVariant to be known to Qt's meta-type system.
    emit ssig_OnCallClientFunction(fromEngine(name), callerUserId, parameter);
}

void CMeetingSession::OnUserPropertyChange(int userId, const TLVariant& properties)
{
    emit ssig_OnUserPropertyChange(userId, properties);
}

void CMeetingSession::OnRemotePubMsg(const char* name, int scope, int userId, const char* msgId,
                                     const char* assocMsgId, const TLVariant& body)
{
    // Each of the three texts is converted separately, so a missing associated id arrives as an
    // empty string while the others keep their content.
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
