/*
 * Declares an in-memory engine with its users and registry, so that session code can run against
 * the CClient interface without a network. Calls from the session end up as text in the calls
 * list, while the values it asks for come from public fields that a test sets beforehand. Events
 * travel the other way, from the test through fire() to the listener that SetListener stored. A
 * user enters the registry as a raw pointer and is held there by a SharedRef until it is removed
 * or replaced.
 */
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <QString>
#include <QStringList>

#include "CClient.h"
#include "CUser.h"
#include "CUserMgr.h"
#include "IClientListener.h"
#include "SharedRef.h"

// A user as an engine would hand it out, with properties kept in memory.
class ScriptedUser : public CUser
{
public:
    // Only the id is required; a user made with it alone has third id 0, role 0 and type 1.
    ScriptedUser(int id, int thirdId = 0, int role = 0, int type = 1);
    ~ScriptedUser() override;

    int GetType() override { return m_type; }
    // The id, third id, role and type are set at construction and not changed afterwards, so their
    // getters need no lock.
    int GetUserId() override { return m_id; }
    int GetThirdId() override { return m_thirdId; }
    // Every user has this same name, so tests tell users apart by id. The literal lives as long as
    // the program, which keeps the returned pointer valid.
    const char* GetName() override { return "user"; }
    int GetRole() override { return m_role; }
    bool HasVideo() override { return true; }
    bool HasAudio() override { return true; }
    TLVariant GetProperty(const char* name) override;
    void SetProperty(const char* name, const TLVariant& value) override;

    // Covers the whole process and not one registry, so a leak check compares it with the count
    // taken before the test's own users were made.
    static int liveCount();

private:
    int m_id;
    int m_thirdId;
    int m_role;
    int m_type;
    // Guards m_properties only.
    std::mutex m_lock;
    std::map<std::string, TLVariant> m_properties;
};

// The engine's user registry; the engine thread and the GUI thread use it.
class ScriptedUserMgr : public CUserMgr
{
public:
    ~ScriptedUserMgr();
    // Registers without telling the listener, which suits users who are present before the session
    // asks; userIn() does both. The pointer must not be null.
    void add(ScriptedUser* user);
    // Drops the registry's handle only; the user lives on while someone else holds one.
    void remove(int id);
    int GetUserCount() override;
    SharedRef<CUser> GetUser(int id) override;

private:
    // Not recursive, so a method here must not call another locking method of this class while
    // holding it.
    std::mutex m_lock;
    std::map<int, SharedRef<CUser>> m_users;
};

// An engine written for the tests: records every operation that reaches it
// as one line of text and fires callbacks from a thread of its own.
class ScriptedEngine : public CClient
{
public:
    // Runs the script on a new engine thread and waits until it has ended;
    // the callbacks it made are then queued towards the session.
    void fire(const std::function<void(IClientListener*)>& script);

    // Adds a user to the registry and reports it, as the engine does.
    void userIn(ScriptedUser* user);
    // Reports the departure, then forgets the user.
    void userOut(int id);
    // Acts as a message arriving from the server, in contrast to PubMsg, which the session calls
    // to send one.
    void publish(const char* name, int scope, int userId, const char* msgId, const char* assocId,
                 const TLVariant& body);
    // The message's withdrawal; the body defaults to an empty variant for tests that do not look
    // at it.
    void unpublish(const char* name, int scope, int userId, const char* msgId, const char* assocId,
                   const TLVariant& body = TLVariant());
    // Acts as a remote caller invoking a function on this client.
    void callFunction(const char* name, int caller, const TLVariant& parameter);

    // Null until SetListener is called, which lets a test check that the session attached or
    // detached itself.
    IClientListener* listener() const { return m_listener; }

    // One line per recorded operation, in call order. It has no lock, so it is meant to be read
    // when no other thread is calling the engine.
    QStringList calls;
    // What GetMyId returns; joining does not assign it, so a test sets it before the session needs
    // it.
    int myId = 0;
    TLVariant meetingInfo;
    // Public so that a test can fill or empty the registry without firing events.
    ScriptedUserMgr users;
    // What GetMediaPosition reports.
    int mediaDuration = 0;
    // PlayMedia and SeekMedia leave both values alone, so playback advances only when a test
    // changes them.
    double mediaFraction = 0.0;

    void Init(const char* appId, const char* appKey, const TLVariant& options) override;
    void Reserved1() override;
    void SetProxy(int type, const char* host, int port, const char* user, const char* password) override;
    void SetListener(IClientListener* listener) override;
    void JoinMeeting(const char* host, int port, const char* nickname, const char* meetingId, const char* password, int thirdId, int userRole, const TLVariant& options) override;
    void LeaveMeeting() override;
    void SetWhiteBoard(IWhiteBroad* board) override;
    void StartLocalRecord(const char* filePath) override;
    void StopLocalRecord() override;
    void StartServerRecord(int userId, int videoId) override;
    void StopServerRecord() override;
    AudioDevice* GetAudioDevice() override;
    VideoDevice* GetVideoDevice() override;
    int GetMyId() override;
    CUserMgr* GetUserManager() override;
    void SendTextMsg(int target, const char* text, const TLVariant& extra, const char* secondText) override;
    void OpenLocalVideo(int videoId) override;
    void Reserved17() override;
    void ShowVideo(int userId, int window, int videoId, int flag) override;
    void CloseVideo(int userId, int videoId) override;
    void OpenLocalAudio() override;
    void CloseLocalAudio() override;
    void OpenUserAudio(int userId) override;
    void CloseUserAudio(int userId) override;
    void SetUserProperty(const TLVariant& properties, int userId) override;
    void CallClientFunction(const char* name, int targetUserId, const TLVariant& parameter) override;
    void PubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId, const TLVariant& body) override;
    void DelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId) override;
    void ConfirmAppShare(int confirm) override;
    void StopAppShare() override;
    void ShowAppShare(int userId, int window) override;
    void CloseAppShare(int userId) override;
    void SetShareHintWindow(int window, int width, int height, int reserved, int interval) override;
    void SetSubtitle(int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, bool transparent, int bkColor, int tail1, int tail2) override;
    void SetScrollBanner(bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, int option1, int option2, bool transparent, int bkColor, int tail1, int tail2) override;
    void SetUserBanner(int userId, int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, bool transparent, int bkColor, int tail1, int tail2) override;
    void SetUserScroll(int userId, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor, const char* family, const char* text, int option1, int option2, bool transparent, int bkColor, int tail1, int tail2) override;
    void ClearSubtitle() override;
    void ClearScrollBanner() override;
    void ClearUserBanner(int userId) override;
    void ClearUserScroll(int userId) override;
    void OpenCameraControl(int protocolIndex, int portIndex) override;
    void CloseCameraControl() override;
    void Reserved43() override;
    void OpenCameraControlFor(int cameraIndex, int protocolIndex, int portIndex) override;
    void SetControlCamera(int cameraIndex) override;
    void MoveCamera(int videoId, int action) override;
    void Reserved47() override;
    int GetLocalVideoBitrate(int videoId) override;
    int GetVideoBitrate(int userId, int videoId) override;
    void PlayMedia(int window, const char* path) override;
    void SetShareWidth(int width) override;
    void StopMediaShare() override;
    void GetMediaPosition(int* durationSeconds, double* playedFraction) override;
    void PauseMedia(bool paused) override;
    void SeekMedia(double fraction) override;
    void StartBroadcast(const char* title, int kind) override;
    void StopBroadcast() override;
    void ShowBroadcast(int window) override;
    void CloseBroadcast() override;
    TLVariant GetMeetingInfo() override;
    void Reserved61(int value) override;
    void Reserved62(int value) override;
    void ShowUserVideo(int window, int userId, int videoId, int flag) override;
    void CloseUserVideo(int userId, int videoId) override;
    void SetFocusVideo(int userId, int videoId, bool focus) override;
    void CallTel(const char* number, const char* name, int hangUp) override;
    void SetSipOptions(const TLVariant& options) override;
    void SetVideoForSip(int reserved, int userId, int videoId) override;
    void SetVideoMask(int ownUserId, int a, int x, int y, int width, int height, int b) override;
    void ClearVideoMask(int ownUserId, int a, int b) override;
    void Reserved71(int value) override;
    int Reserved72(int first, int second) override;
    int TakeSnapshot(int userId, int videoId, const char* fileName) override;
    void SetScreenShareQuality(ScreenShareQuality* quality) override;

private:
    // Operations without arguments are logged as the bare name, for example "LeaveMeeting".
    void record(const char* name) { calls << QString::fromLatin1(name); }
    // For one or more arguments, joined by commas in parameter order: MoveCamera with 2 and 5
    // becomes "MoveCamera(2,5)". Each argument type needs a fitting text() overload; a 64-bit
    // integer would not compile, being ambiguous between int, bool and double.
    template <typename... Args>
    void record(const char* name, Args... args)
    {
        QStringList parts;
        (parts << ... << text(args));
        calls << QString::fromLatin1(name) + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    static QString text(int v) { return QString::number(v); }
    static QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString text(double v) { return QString::number(v); }
    // Checked for null first, so that a missing string is told apart from an empty one.
    static QString text(const char* v) { return v ? QString::fromUtf8(v) : QStringLiteral("<null>"); }
    static QString text(const TLVariant& v);
    // Catches the other object pointers, such as listeners and output parameters. Without it they
    // would convert to bool and be logged as "true" or "false".
    static QString text(const void* v) { return v ? QStringLiteral("<ptr>") : QStringLiteral("<null>"); }

    // Not owned: it is never deleted here, so whoever sets it must keep it alive while events are
    // fired.
    IClientListener* m_listener = nullptr;
};
