/*
 * Stands in for a conferencing engine: operations called on it are mostly just written to the
 * calls list, and nothing comes back by itself. A test plays the engine's side through userIn,
 * userOut, publish, unpublish and callFunction, which all go through fire() and so reach the
 * listener from a separate thread. SetListener must therefore come before any of these helpers,
 * since they use the listener without checking it. The user registry and each user's properties
 * have their own mutexes because both threads reach them.
 */
#include "ScriptedEngine.h"

#include <atomic>
#include <thread>

namespace {
// Atomic because users can be created on one thread and lose their last reference on another.
std::atomic<int> liveUsers{0};
}

ScriptedUser::ScriptedUser(int id, int thirdId, int role, int type)
    : m_id(id), m_thirdId(thirdId), m_role(role), m_type(type)
{
    // This is the only constructor that can make a user, as the mutex member rules out copying, so
    // the count cannot miss one.
    ++liveUsers;
}

ScriptedUser::~ScriptedUser()
{
    --liveUsers;
}

int ScriptedUser::liveCount()
{
    // Counts users that still exist, whether or not a registry holds them; a handle kept elsewhere
    // after remove() keeps its user counted.
    return liveUsers;
}

TLVariant ScriptedUser::GetProperty(const char* name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Uses find rather than the index operator, so asking for an unknown name does not create an
    // entry. The name must not be null, since it is turned into a std::string.
    auto it = m_properties.find(name);
    return it == m_properties.end() ? TLVariant() : it->second;
}

void ScriptedUser::SetProperty(const char* name, const TLVariant& value)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Adds the name or overwrites its earlier value; the key is a std::string, so the caller's
    // buffer need not outlive the call.
    m_properties[name] = value;
}

ScriptedUserMgr::~ScriptedUserMgr() = default;

void ScriptedUserMgr::add(ScriptedUser* user)
{
    // The handle is filled before the lock is taken, so only the map update happens under it.
    SharedRef<CUser> handle;
    handle = static_cast<CUser*>(user);
    std::lock_guard<std::mutex> lock(m_lock);
    // A second user with the same id replaces the first, and the count stays as it was.
    m_users[user->GetUserId()] = handle;
}

void ScriptedUserMgr::remove(int id)
{
    // Declared outside the locked block so that the handle is released after the mutex. If it is
    // the last one, the user's destructor then runs without the registry being locked.
    SharedRef<CUser> gone;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_users.find(id);
        // Removing an unknown id is harmless and changes nothing.
        if (it == m_users.end())
            return;
        gone = it->second;
        m_users.erase(it);
    }
}

int ScriptedUserMgr::GetUserCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_users.size());
}

SharedRef<CUser> ScriptedUserMgr::GetUser(int id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_users.find(id);
    // The handle is made while the lock is held, so the caller has its own before a concurrent
    // remove() can drop the registry's. An unknown id gives an empty handle.
    return it == m_users.end() ? SharedRef<CUser>() : it->second;
}

void ScriptedEngine::fire(const std::function<void(IClientListener*)>& script)
{
    // Read once on the calling thread; it is null if no listener has been set, and the script
    // receives it as it is.
    IClientListener* target = m_listener;
    // Capturing by reference is sound only because the join below keeps this frame alive until the
    // script ends. An exception leaving the script would end the process, as with any std::thread.
    std::thread engineThread([&] { script(target); });
    // After the join the caller sees everything the script wrote. When the GUI thread is the
    // caller it is blocked here, so a callback that waits for the GUI thread would never finish.
    engineThread.join();
}

void ScriptedEngine::userIn(ScriptedUser* user)
{
    // Taken before the registry gets the user, so the report does not depend on the raw pointer
    // afterwards.
    const int id = user->GetUserId();
    fire([&](IClientListener* l) {
        // Registered first, so a listener that looks the id up during OnUserIn finds the user.
        users.add(user);
        l->OnUserIn(id);
    });
}

void ScriptedEngine::userOut(int id)
{
    fire([&](IClientListener* l) {
        // The reverse order of userIn: the user can still be looked up during the callback. A
        // handler that runs only after this function has returned gets an empty handle for the id.
        l->OnUserOut(id);
        users.remove(id);
    });
}

void ScriptedEngine::publish(const char* name, int scope, int userId, const char* msgId, const char* assocId,
                             const TLVariant& body)
{
    // The strings and the body are the caller's own and are passed on by pointer and reference;
    // fire() returns only after the callback, so they stay valid throughout it. Nothing is added
    // to calls, which holds only operations made on the engine.
    fire([&](IClientListener* l) { l->OnRemotePubMsg(name, scope, userId, msgId, assocId, body); });
}

void ScriptedEngine::unpublish(const char* name, int scope, int userId, const char* msgId, const char* assocId,
                               const TLVariant& body)
{
    // The callback carries a body although the DelMsg operation has none, so a test supplies it
    // here.
    fire([&](IClientListener* l) { l->OnRemoteDelMsg(name, scope, userId, msgId, assocId, body); });
}

void ScriptedEngine::callFunction(const char* name, int caller, const TLVariant& parameter)
{
    fire([&](IClientListener* l) { l->OnCallClientFunction(name, caller, parameter); });
}

QString ScriptedEngine::text(const TLVariant& v)
{
    // The same rendering as in RecordingSink, so a body sent to the engine and one received by the
    // sink can be compared as text.
    TLVariant copy(v);
    TLString json;
    copy.SerializeToJSON(json);
    return QString::fromUtf8(json.c_str(), int(json.length()));
}

void ScriptedEngine::Init(const char* appId, const char* appKey, const TLVariant& options)
{
    record("Init", appId, appKey, options);
}

void ScriptedEngine::Reserved1()
{
    record("Reserved1");
}

void ScriptedEngine::SetProxy(int type, const char* host, int port, const char* user, const char* password)
{
    // Null and empty strings stay distinct: type 0, an empty host, port 0 and null credentials
    // give "SetProxy(0,,0,<null>,<null>)".
    record("SetProxy", type, host, port, user, password);
}

void ScriptedEngine::SetListener(IClientListener* listener)
{
    // Stored for later fire() calls; a null pointer detaches the listener. The log line shows only
    // "<ptr>" or "<null>", as an address would differ from run to run.
    m_listener = listener;
    record("SetListener", listener);
}

void ScriptedEngine::JoinMeeting(const char* host, int port, const char* nickname, const char* meetingId, const char* password, int thirdId, int userRole, const TLVariant& options)
{
    // Joining succeeds or fails only when the test says so: no OnConnect follows, and myId keeps
    // the value the test gave it.
    record("JoinMeeting", host, port, nickname, meetingId, password, thirdId, userRole, options);
}

void ScriptedEngine::LeaveMeeting()
{
    // The listener, the registered users and myId all stay in place.
    record("LeaveMeeting");
}

void ScriptedEngine::SetWhiteBoard(IWhiteBroad* board)
{
    record("SetWhiteBoard", board);
}

void ScriptedEngine::StartLocalRecord(const char* filePath)
{
    record("StartLocalRecord", filePath);
}

void ScriptedEngine::StopLocalRecord()
{
    record("StopLocalRecord");
}

void ScriptedEngine::StartServerRecord(int userId, int videoId)
{
    record("StartServerRecord", userId, videoId);
}

void ScriptedEngine::StopServerRecord()
{
    record("StopServerRecord");
}

AudioDevice* ScriptedEngine::GetAudioDevice()
{
    record("GetAudioDevice");
    // Callers always get null, so code under test runs as if there were no audio device object.
    return nullptr;
}

VideoDevice* ScriptedEngine::GetVideoDevice()
{
    record("GetVideoDevice");
    return nullptr;
}

int ScriptedEngine::GetMyId()
{
    // Answered from the public field without a log line, like GetUserManager and GetMeetingInfo,
    // so these lookups do not clutter the expected calls.
    return myId;
}

CUserMgr* ScriptedEngine::GetUserManager()
{
    // Points into this engine, which keeps ownership, so it is valid only as long as the engine
    // is.
    return &users;
}

void ScriptedEngine::SendTextMsg(int target, const char* text, const TLVariant& extra, const char* secondText)
{
    record("SendTextMsg", target, text, extra, secondText);
}

void ScriptedEngine::OpenLocalVideo(int videoId)
{
    record("OpenLocalVideo", videoId);
}

void ScriptedEngine::Reserved17()
{
    record("Reserved17");
}

void ScriptedEngine::ShowVideo(int userId, int window, int videoId, int flag)
{
    // The user comes before the window here, while ShowUserVideo takes the window first. User 3 in
    // window 100 reads "ShowVideo(3,100,..." here and "ShowUserVideo(100,3,..." there.
    record("ShowVideo", userId, window, videoId, flag);
}

void ScriptedEngine::CloseVideo(int userId, int videoId)
{
    record("CloseVideo", userId, videoId);
}

void ScriptedEngine::OpenLocalAudio()
{
    record("OpenLocalAudio");
}

void ScriptedEngine::CloseLocalAudio()
{
    record("CloseLocalAudio");
}

void ScriptedEngine::OpenUserAudio(int userId)
{
    record("OpenUserAudio", userId);
}

void ScriptedEngine::CloseUserAudio(int userId)
{
    record("CloseUserAudio", userId);
}

void ScriptedEngine::SetUserProperty(const TLVariant& properties, int userId)
{
    // The properties are only logged; the ScriptedUser with this id is not updated.
    record("SetUserProperty", properties, userId);
}

void ScriptedEngine::CallClientFunction(const char* name, int targetUserId, const TLVariant& parameter)
{
    record("CallClientFunction", name, targetUserId, parameter);
}

void ScriptedEngine::PubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId, const TLVariant& body)
{
    // Not echoed to the listener; a test that needs the message to come back calls publish()
    // itself.
    record("PubMsg", name, scope, userId, msgId, assocMsgId, body);
}

void ScriptedEngine::DelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId)
{
    record("DelMsg", name, scope, userId, msgId, assocMsgId);
}

void ScriptedEngine::ConfirmAppShare(int confirm)
{
    record("ConfirmAppShare", confirm);
}

void ScriptedEngine::StopAppShare()
{
    record("StopAppShare");
}

void ScriptedEngine::ShowAppShare(int userId, int window)
{
    record("ShowAppShare", userId, window);
}

void ScriptedEngine::CloseAppShare(int userId)
{
    record("CloseAppShare", userId);
}

void ScriptedEngine::SetShareHintWindow(int window, int width, int height, int reserved, int interval)
{
    record("SetShareHintWindow", window, width, height, reserved, interval);
}

void ScriptedEngine::SetSubtitle(int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, bool transparent, int bkColor, int tail1, int tail2)
{
    // Colours are logged as plain decimal ints, so 0xFF0000 appears as 16711680.
    record("SetSubtitle", align, italic, bold, strikeOut, underline, size, textColor, family, text, transparent, bkColor, tail1, tail2);
}

void ScriptedEngine::SetScrollBanner(bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, int option1, int option2, bool transparent, int bkColor, int tail1, int tail2)
{
    // Differs from SetSubtitle in having no align and in carrying two options between the text and
    // the transparent flag.
    record("SetScrollBanner", italic, bold, strikeOut, underline, size, textColor, family, text, option1, option2, transparent, bkColor, tail1, tail2);
}

void ScriptedEngine::SetUserBanner(int userId, int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, bool transparent, int bkColor, int tail1, int tail2)
{
    // The SetSubtitle argument list with the user id in front.
    record("SetUserBanner", userId, align, italic, bold, strikeOut, underline, size, textColor, family, text, transparent, bkColor, tail1, tail2);
}

void ScriptedEngine::SetUserScroll(int userId, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, int option1, int option2, bool transparent, int bkColor, int tail1, int tail2)
{
    // The SetScrollBanner argument list with the user id in front.
    record("SetUserScroll", userId, italic, bold, strikeOut, underline, size, textColor, family, text, option1, option2, transparent, bkColor, tail1, tail2);
}

void ScriptedEngine::ClearSubtitle()
{
    record("ClearSubtitle");
}

void ScriptedEngine::ClearScrollBanner()
{
    record("ClearScrollBanner");
}

void ScriptedEngine::ClearUserBanner(int userId)
{
    record("ClearUserBanner", userId);
}

void ScriptedEngine::ClearUserScroll(int userId)
{
    record("ClearUserScroll", userId);
}

void ScriptedEngine::OpenCameraControl(int protocolIndex, int portIndex)
{
    record("OpenCameraControl", protocolIndex, portIndex);
}

void ScriptedEngine::CloseCameraControl()
{
    record("CloseCameraControl");
}

void ScriptedEngine::Reserved43()
{
    record("Reserved43");
}

void ScriptedEngine::OpenCameraControlFor(int cameraIndex, int protocolIndex, int portIndex)
{
    record("OpenCameraControlFor", cameraIndex, protocolIndex, portIndex);
}

void ScriptedEngine::SetControlCamera(int cameraIndex)
{
    record("SetControlCamera", cameraIndex);
}

void ScriptedEngine::MoveCamera(int videoId, int action)
{
    record("MoveCamera", videoId, action);
}

void ScriptedEngine::Reserved47()
{
    record("Reserved47");
}

int ScriptedEngine::GetLocalVideoBitrate(int videoId)
{
    record("GetLocalVideoBitrate", videoId);
    // A fixed answer, the same as from GetVideoBitrate, whatever the ids are.
    return 0;
}

int ScriptedEngine::GetVideoBitrate(int userId, int videoId)
{
    record("GetVideoBitrate", userId, videoId);
    return 0;
}

void ScriptedEngine::PlayMedia(int window, const char* path)
{
    record("PlayMedia", window, path);
}

void ScriptedEngine::SetShareWidth(int width)
{
    record("SetShareWidth", width);
}

void ScriptedEngine::StopMediaShare()
{
    record("StopMediaShare");
}

void ScriptedEngine::GetMediaPosition(int* durationSeconds, double* playedFraction)
{
    // Logged on every call, so code that polls the position adds a line each time.
    record("GetMediaPosition", durationSeconds, playedFraction);
    // Either output may be null, and the other is still filled.
    if (durationSeconds)
        *durationSeconds = mediaDuration;
    if (playedFraction)
        *playedFraction = mediaFraction;
}

void ScriptedEngine::PauseMedia(bool paused)
{
    record("PauseMedia", paused);
}

void ScriptedEngine::SeekMedia(double fraction)
{
    // Six significant digits are logged: 0.25 stays "0.25", 1.0 becomes "1" and one third becomes
    // "0.333333".
    record("SeekMedia", fraction);
}

void ScriptedEngine::StartBroadcast(const char* title, int kind)
{
    record("StartBroadcast", title, kind);
}

void ScriptedEngine::StopBroadcast()
{
    record("StopBroadcast");
}

void ScriptedEngine::ShowBroadcast(int window)
{
    record("ShowBroadcast", window);
}

void ScriptedEngine::CloseBroadcast()
{
    record("CloseBroadcast");
}

TLVariant ScriptedEngine::GetMeetingInfo()
{
    return meetingInfo;
}

void ScriptedEngine::Reserved61(int value)
{
    record("Reserved61", value);
}

void ScriptedEngine::Reserved62(int value)
{
    record("Reserved62", value);
}

void ScriptedEngine::ShowUserVideo(int window, int userId, int videoId, int flag)
{
    record("ShowUserVideo", window, userId, videoId, flag);
}

void ScriptedEngine::CloseUserVideo(int userId, int videoId)
{
    record("CloseUserVideo", userId, videoId);
}

void ScriptedEngine::SetFocusVideo(int userId, int videoId, bool focus)
{
    record("SetFocusVideo", userId, videoId, focus);
}

void ScriptedEngine::CallTel(const char* number, const char* name, int hangUp)
{
    // hangUp is an int, so it is logged as a number and not as true or false.
    record("CallTel", number, name, hangUp);
}

void ScriptedEngine::SetSipOptions(const TLVariant& options)
{
    record("SetSipOptions", options);
}

void ScriptedEngine::SetVideoForSip(int reserved, int userId, int videoId)
{
    record("SetVideoForSip", reserved, userId, videoId);
}

void ScriptedEngine::SetVideoMask(int ownUserId, int a, int x, int y, int width, int height, int b)
{
    record("SetVideoMask", ownUserId, a, x, y, width, height, b);
}

void ScriptedEngine::ClearVideoMask(int ownUserId, int a, int b)
{
    record("ClearVideoMask", ownUserId, a, b);
}

void ScriptedEngine::Reserved71(int value)
{
    record("Reserved71", value);
}

int ScriptedEngine::Reserved72(int first, int second)
{
    record("Reserved72", first, second);
    return 0;
}

int ScriptedEngine::TakeSnapshot(int userId, int videoId, const char* fileName)
{
    record("TakeSnapshot", userId, videoId, fileName);
    // Returns 1 without writing a file, so a test that needs the picture must create it.
    return 1;
}

void ScriptedEngine::SetScreenShareQuality(ScreenShareQuality* quality)
{
    // Only whether a pointer was given is logged, not the settings behind it.
    record("SetScreenShareQuality", quality);
}
