/*
 * Joins the CClient interface that the client calls to a thread that exchanges frames with the
 * meeting server. The overrides come in on the GUI thread, and logCall turns an operation and its
 * arguments into one call-log entry. The second public group serves the engine thread: setMeeting
 * and clearMeeting change the meeting state, listener and board give the callback targets, and
 * sendFrame passes encoded frames on. The listener, the board and the own id are atomics because
 * both threads use them, and the meeting info has a mutex beside it.
 */
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <atomic>
#include <mutex>

#include "CClient.h"
#include "CallLog.h"
#include "EngineUserMgr.h"
#include "SyntheticAudioDevice.h"
#include "SyntheticVideoDevice.h"

// EngineLink and VideoRenderer are held by pointer, so a declaration is enough here. The log, the
// user manager and the two devices are members by value and need their full headers.
class EngineLink;
class VideoRenderer;
class IClientListener;
class IWhiteBroad;

// The engine object that GetClient hands out: a stand-in for the outside
// meeting engine. Room messages, client functions, chat, user properties and
// the whiteboard go through the stand-in meeting server; video is a
// synthetic picture painted into the given windows; audio and device
// operations are only recorded. Every operation is logged in the call log.
//
// Operations are called from the GUI thread; what reaches the server is
// queued to the engine's own thread, where all callbacks come from.
class ProxyEngine : public CClient
{
public:
    ProxyEngine();
    // DelClient runs this on its caller's thread through a ProxyEngine pointer, after the engine
    // has left the set of known engines.
    ~ProxyEngine();

    void Init(const char* appId, const char* appKey, const TLVariant& options) override;
    void Reserved1() override;
    void SetProxy(int type, const char* host, int port, const char* user, const char* password) override;
    void SetListener(IClientListener* listener) override;
    void JoinMeeting(const char* host, int port, const char* nickname, const char* meetingId, const char* password,
                     int thirdId, int userRole, const TLVariant& options) override;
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
    // The native window id travels as a 32-bit int; VideoRenderer widens it again to look up the
    // widget.
    void ShowVideo(int userId, int window, int videoId, int flag) override;
    void CloseVideo(int userId, int videoId) override;
    void OpenLocalAudio() override;
    void CloseLocalAudio() override;
    void OpenUserAudio(int userId) override;
    void CloseUserAudio(int userId) override;
    // The properties come before the user id here, while the prop frame on the wire carries the
    // user id first.
    void SetUserProperty(const TLVariant& properties, int userId) override;
    void CallClientFunction(const char* name, int targetUserId, const TLVariant& parameter) override;
    void PubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId,
                const TLVariant& body) override;
    void DelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId) override;
    void ConfirmAppShare(int confirm) override;
    void StopAppShare() override;
    void ShowAppShare(int userId, int window) override;
    void CloseAppShare(int userId) override;
    void SetShareHintWindow(int window, int width, int height, int reserved, int interval) override;
    void SetSubtitle(int align, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor,
                     const char* family, const char* text, bool transparent, int bkColor, int tail1,
                     int tail2) override;
    void SetScrollBanner(bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor,
                         const char* family, const char* text, int option1, int option2, bool transparent,
                         int bkColor, int tail1, int tail2) override;
    void SetUserBanner(int userId, int align, bool italic, bool bold, bool strikeOut, bool underline, int size,
                       int textColor, const char* family, const char* text, bool transparent, int bkColor,
                       int tail1, int tail2) override;
    void SetUserScroll(int userId, bool italic, bool bold, bool strikeOut, bool underline, int size, int textColor,
                       const char* family, const char* text, int option1, int option2, bool transparent,
                       int bkColor, int tail1, int tail2) override;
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
    // Takes the window first and the user second, the reverse of ShowVideo. All four parameters
    // are ints, so the compiler does not notice swapped arguments.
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

    // Engine-thread side.
    IClientListener* listener() const { return m_listener.load(); }
    // Null until a board is set, and it can change between two calls, so load it once into a
    // local, check that and use it. The atomic protects the pointer only; the board itself has to
    // outlive its callbacks.
    IWhiteBroad* board() const { return m_board.load(); }
    EngineUserMgr& users() { return m_users; }
    // The two arguments match the first two fields of the server's welcome frame: the id given to
    // this user and the meeting info.
    void setMeeting(int ownId, const TLVariant& info);
    void clearMeeting();
    CallLog& callLog() { return m_log; }

    // A camera plugged in at the position (clamped; the position is
    // returned) or unplugged (-1 when there is none), reported to the client
    // from the engine thread as OnVideoDeviceChange.
    int plugCamera(int index, const QString& name);
    // ProxyExports holds its lock across this call and plugCamera. Neither may wait for a client
    // callback that itself calls one of those exports, because std::mutex is not recursive and
    // both sides would wait for ever.
    int unplugCamera(int index);

    // Any thread: hands a frame to the engine thread for the server.
    void sendFrame(const QByteArray& frame);

private:
    // Each argument goes through the CallLog::text overload for its type, in the order given, so a
    // new parameter type needs an overload before it compiles. logCall("OpenUserAudio", 7) records
    // the operation with one text for 7, and a call without arguments records an empty list.
    template <typename... Args>
    void logCall(const char* operation, const Args&... args)
    {
        m_log.record(operation, {CallLog::text(args)...});
    }
    void reportVideoDevice(int index, bool added);
    // The key names what is shown, such as "user:7:0", and is what VideoRenderer files the view
    // under; a second show with the same key replaces the first view.
    void showVideo(const QString& key, int window, int userId, int videoId, const QString& label);
    QString nameOf(int userId);
    qint64 mediaPlayedMs() const;

    // Declared before the devices because they keep a reference to it: members are built in this
    // order and destroyed in reverse, so the log exists for as long as they do.
    CallLog m_log;
    EngineUserMgr m_users;
    SyntheticAudioDevice m_audio;
    SyntheticVideoDevice m_video;
    // A plain pointer, so destroying the members does not release the renderer. It works on
    // widgets and is bound to the GUI thread.
    VideoRenderer* m_renderer;
    // Qt aborts the program when a QThread is destroyed while still running, so the thread has to
    // be finished before the members are torn down.
    QThread m_thread;
    EngineLink* m_link;
    std::atomic<IClientListener*> m_listener {nullptr};
    std::atomic<IWhiteBroad*> m_board {nullptr};
    // Atomic because the id becomes known on the engine thread while GetMyId is called from the
    // GUI thread. It is 0 at the start.
    std::atomic<int> m_ownId {0};
    // A TLVariant cannot be exchanged in one atomic step like the pointers and the id, so the
    // meeting info needs a lock.
    std::mutex m_infoLock;
    TLVariant m_info;

    // The shared media "plays" by the clock for the file's length.
    QElapsedTimer m_mediaClock;
    // In milliseconds, whereas GetMediaPosition speaks of whole seconds and a fraction. It starts
    // at 0, so check it before dividing by it.
    qint64 m_mediaLengthMs = 0;
    // QElapsedTimer cannot be paused or set to a position, so a place in the media that the clock
    // did not reach by itself needs this offset.
    qint64 m_mediaOffsetMs = 0;
    bool m_mediaPaused = false;
};
