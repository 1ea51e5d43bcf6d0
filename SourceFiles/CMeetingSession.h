/*
 * Stands between the client and the engine and moves everything the engine reports into one
 * thread. Calls going out pass through the CClient operations to the wrapped engine, while the
 * room operations add shared state such as chairman, speakers and layout. An event coming in takes
 * four steps: an On... callback on an engine thread, a ssig_ signal queued to the session's
 * thread, any pending work, and then the matching slot_ handler, which updates the state and
 * informs the sink. Only the kept users are guarded by a lock; the rest relies on staying in the
 * GUI thread.
 */
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include <QObject>
#include <QString>

#include "CClient.h"
#include "IClientListener.h"
#include "RoomState.h"
#include "SharedRef.h"
#include "TLVariantMetaType.h"

class CMeetingEvent;
// Only declared here, although SharedRef<CUser> is used below. Code that lets such a handle go
// needs CUser.h, because it may be the one that deletes the user.
class CUser;

// The one object through which the client talks to the engine. Its CClient
// part forwards to the engine; its IClientListener part receives the engine's
// callbacks on the engine's threads and queues them into the GUI thread, where
// the session keeps the room state and tells the event sink.
class CMeetingSession : public QObject, public CClient, public IClientListener
{
    Q_OBJECT

public:
    // The engine must not be null, as it is called at once: the session registers itself as
    // listener, initialises the engine and then connects its signals. Create the session in the
    // GUI thread, because queued events are delivered to the thread it lives in.
    explicit CMeetingSession(CClient* engine);
    // Clears the kept users under the lock, since GetUser may be called from other threads. The
    // engine is not deleted here.
    ~CMeetingSession() override;

    // Room messages and room state; all of these run in the GUI thread.
    virtual void PubRoomMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId,
                            TLVariant* body);
    virtual void DelRoomMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId,
                            TLVariant* body);
    // The virtual methods this class adds extend the table of QObject, its first base, and so
    // leave the fixed slots of CClient untouched.
    virtual void RequestSpeak(int userId);
    virtual void CancelSpeak(int userId);
    virtual void RequestControl(int userId);
    virtual void CancelControl(int userId);
    virtual void ChangeChairman(int userId);
    virtual void SetSpeakMode(int mode);
    virtual int GetSpeakMode();
    virtual void SetControlMode(int mode);
    virtual int GetControlMode();
    virtual void SetRecordMode(int mode);
    virtual int GetRecordMode();
    // 0 off, 1 automatic, 2 manual
    virtual void SetSyncVideoMode(int mode);
    // IsAutoSyncVideo compares this result with 1, so the numbering of the modes must stay as it
    // is.
    virtual int GetSyncVideoMode();
    virtual void SyncWatchVideo(int userId, int videoId, bool watch);
    virtual void SetMainVideo(int userId, int videoId, bool on);
    virtual void ShowWatchVideo(int userId, int videoId, int window, int flag);
    virtual void CloseWatchVideo(int userId, int videoId);
    // -1 removes the room layout
    virtual void SetLayoutMode(int layout);
    virtual bool HasLayoutMode();
    virtual void SetLockRoom(bool locked);
    virtual bool IsRoomLocked();
    // Overloads the CClient operation of the same name. Extra data passed by address with a
    // QString selects this version; a reference with a plain C string selects the engine's form.
    virtual void SendTextMsg(int target, const char* text, TLVariant* extra, QString secondText);
    virtual void KickOut(int userId);
    // This method, CallTel and StopMediaShare also belong to CClient. Their place in this class
    // has no effect on their slots, which the order in CClient alone decides.
    void StopAppShare() override;
    void CallTel(const char* number, const char* name, int hangUp) override;
    void StopMediaShare() override;
    // The sink is not owned. Every call also discards waiting work, even when the same sink is set
    // again, so set the sink first and register work afterwards.
    virtual void SetEventSink(CMeetingEvent* sink);
    // GUI thread: work that runs before the next engine event is handed to
    // the sink, unless the sink runs it first (runPendingWork). The presence
    // completion does not wait for it, so the sink can answer that first.
    // Replaced by a later call and dropped with the sink.
    void runBeforeNextEvent(std::function<void()> work);
    // Does nothing when no work is waiting. Otherwise the work is taken out of its member before
    // it runs, so an event handled inside it cannot start it a second time, and the work may
    // register a successor.
    void runPendingWork();

    // Any thread: the engine's user, or one that has just left and whose
    // departure the GUI thread has not handled yet. May be empty.
    SharedRef<CUser> GetUser(int userId);
    // Uses the id stored in the session instead of asking the engine; that id is 0 after
    // construction.
    SharedRef<CUser> GetOwnUser();
    // True only for mode 1; with manual synchronisation, mode 2, it returns false although
    // synchronisation is on.
    bool IsAutoSyncVideo();
    // Replaces the user's camera list by the entries of the array.
    void SetUserCameraList(int userId, const TLVariant& cameras, int unused = 0);
    void SetVideoRenderSize(int userId, int width, int height, bool isSelf, int reserved);

    // Telephone numbers currently in a call.
    void AddTelCall(const QString& number);
    // Erases the first match and stops, which is enough because AddTelCall refuses a number
    // already listed. An unknown number is ignored.
    void RemoveTelCall(const QString& number);
    // Compares the text exactly, so "555-01" and "55501" count as different numbers. Use the same
    // spelling for adding, asking and removing.
    bool IsTelCalling(const QString& number) const;
    bool HasTelCalls() const;

    // Refers to the live state, which later events change. Read it in the GUI thread and copy what
    // has to outlast the current event.
    const RoomState& roomState() const { return m_room; }

    // CClient
    void Init(const char* appId, const char* appKey, const TLVariant& options) override;
    // Has to be overridden although it is reserved: it is pure in CClient, and without it the
    // session could not be instantiated.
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
    // Looking a user up through this manager misses those who have just left; GetUser also
    // searches the kept users.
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
    void PubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId,
                const TLVariant& body) override;
    void DelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId) override;
    void ConfirmAppShare(int confirm) override;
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
    void SetUserScroll(int userId, bool italic, bool bold, bool strikeOut, bool underline, int size,
                       int textColor, const char* family, const char* text, int option1, int option2,
                       bool transparent, int bkColor, int tail1, int tail2) override;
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
    void SetSipOptions(const TLVariant& options) override;
    void SetVideoForSip(int reserved, int userId, int videoId) override;
    void SetVideoMask(int ownUserId, int a, int x, int y, int width, int height, int b) override;
    void ClearVideoMask(int ownUserId, int a, int b) override;
    void Reserved71(int value) override;
    int Reserved72(int first, int second) override;
    int TakeSnapshot(int userId, int videoId, const char* fileName) override;
    void SetScreenShareQuality(ScreenShareQuality* quality) override;

    // IClientListener (engine threads)
    void OnConnect(const char* result, int id) override;
    // Like the other callbacks in this group it runs on an engine thread, so it must not touch the
    // room state or the sink directly; that is the task of the handler behind the signal.
    void OnDisConnect(int code) override;
    void OnWarning(int code) override;
    void OnUserIn(int userId) override;
    void OnUserOut(int userId) override;
    void OnPresentComplete() override;
    void OnCallClientFunction(const char* name, int callerUserId, const TLVariant& parameter) override;
    void OnUserPropertyChange(int userId, const TLVariant& properties) override;
    // The strings and the body arrive as pointers and a reference, while the signal takes values.
    // The copies are needed because the handler runs later, when the engine's data may be gone.
    void OnRemotePubMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId,
                        const TLVariant& body) override;
    void OnRemoteDelMsg(const char* name, int scope, int userId, const char* msgId, const char* assocMsgId,
                        const TLVariant& body) override;
    void OnRecTextMsg(int first, int second, const char* text, const TLVariant& extra,
                      const char* secondText) override;
    void OnMicVolumeReport(int volume) override;
    void OnRenderWindowReleased(int userId, int videoId) override;
    void OnVideoSizeChanged(int userId, int videoId, int width, int height) override;
    void OnVideoDeviceChange(int deviceIndex, bool added) override;
    void OnServerRecordChange(bool started, int userId, int videoId) override;
    void OnFocusUserChange(bool set, int userId, int videoId) override;
    void OnCallSipACK(const char* text, int status) override;
    void OnLog(const char* text) override;
    void OnVideoForSipChange(bool set, int userId, int videoId) override;

signals:
    // Signals carry their parameters by value, since queued delivery copies them. Each type must
    // be known to Qt's meta-type system, which is why the constructor registers TLVariant before
    // connecting.
    void ssig_OnConnect(QString result, int id);
    void ssig_OnDisConnect(int code);
    void ssig_OnWarning(int code);
    void ssig_OnUserIn(int userId);
    void ssig_OnUserOut(int userId);
    // The one signal connected straight to its slot instead of through relay, so its handler runs
    // without starting the pending work.
    void ssig_OnPresentComplete();
    void ssig_OnCallClientFunction(QString name, int callerUserId, TLVariant parameter);
    void ssig_OnUserPropertyChange(int userId, TLVariant properties);
    void ssig_OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId, TLVariant body);
    void ssig_OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId, TLVariant body);
    void ssig_OnRecTextMsg(int first, int second, QString text, TLVariant extra, QString secondText);
    void ssig_OnMicVolumeReport(int volume);
    void ssig_OnRenderWindowReleased(int userId, int videoId);
    void ssig_OnVideoSizeChanged(int userId, int videoId, int width, int height);
    void ssig_OnVideoDeviceChange(int deviceIndex, bool added);
    void ssig_OnLog(QString text);
    void ssig_OnServerRecordChange(bool started, int userId, int videoId);
    void ssig_OnFocusUserChange(bool set, int userId, int videoId);
    void ssig_OnCallSipACK(QString text, int status);
    void ssig_OnVideoForSipChange(bool set, int userId, int videoId);

private slots:
    // The parameter types of a handler must equal those of its signal exactly, because relay
    // deduces one list from both. Taking a const QString& here while the signal has QString would
    // not compile.
    void slot_OnConnect(QString result, int id);
    void slot_OnDisConnect(int code);
    void slot_OnWarning(int code);
    void slot_OnUserIn(int userId);
    void slot_OnUserOut(int userId);
    // Pending work may still be waiting when this runs, which is not so for the handlers connected
    // through relay.
    void slot_OnPresentComplete();
    void slot_OnCallClientFunction(QString name, int callerUserId, TLVariant parameter);
    void slot_OnUserPropertyChange(int userId, TLVariant properties);
    void slot_OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId, TLVariant body);
    void slot_OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId, TLVariant body);
    void slot_OnRecTextMsg(int first, int second, QString text, TLVariant extra, QString secondText);
    void slot_OnMicVolumeReport(int volume);
    void slot_OnRenderWindowReleased(int userId, int videoId);
    void slot_OnVideoSizeChanged(int userId, int videoId, int width, int height);
    void slot_OnVideoDeviceChange(int deviceIndex, bool added);
    void slot_OnLog(QString text);
    void slot_OnServerRecordChange(bool started, int userId, int videoId);
    void slot_OnFocusUserChange(bool set, int userId, int videoId);
    // connectSignals refers to this handler by the spelling "solt", so both places have to change
    // together.
    void solt_OnCallSipACK(QString text, int status);
    void slot_OnVideoForSipChange(bool set, int userId, int videoId);

private:
    // Must run only once per session: each call adds another set of connections, and a second set
    // would handle each event twice. The body of the relay template below stands in the same
    // source file as this method, so new relayed signals have to be connected there.
    void connectSignals();
    // Connects an engine signal to its handler behind the pending work.
    template <typename... Args>
    void relay(void (CMeetingSession::*signal)(Args...), void (CMeetingSession::*handler)(Args...));

    // Room-message handlers, also run locally when the room falls back to the
    // meeting's defaults.
    void handlePublished(const QString& name, int scope, int userId, const QString& msgId,
                         const QString& assocMsgId, const TLVariant& body);
    void handleDeleted(const QString& name, int scope, int userId, const QString& msgId,
                       const QString& assocMsgId, const TLVariant& body);
    void handleConnected(int id);
    void applyChairmanFuncAtConnect();
    void fallBackToMeetingDefaults();
    // Differs from the public ChangeChairman only in its first letter; take care which of the two
    // a call names.
    void changeChairman(int newChairman);
    void applyControlMode(int mode);
    void grantControlRequests();
    void fillSpeakers();
    void applySpeakStatus(int userId, int status);
    void applyControlStatus(int userId, int status);
    void userArrived(int userId);
    void userLeft(int userId);
    bool acceptKickOut(int callerUserId, int reason);
    void resetRoom();

    bool isOwnUserChairman();
    std::string chairmanFunc();
    int meetingLayout();
    void publishModeMessage(const char* name, bool publish, const TLVariant& body);

    // Guards m_keptUsers and nothing else. GetUser takes it only after the engine has been asked,
    // so the lock is not held during a call into the engine.
    std::mutex m_userLock;
    // Keyed by user id and consulted only when the engine no longer supplies the user. If 12 has
    // left but is still kept here, GetUser(12) returns the kept handle; an id found in neither
    // place gives an empty one.
    std::map<int, SharedRef<CUser>> m_keptUsers;
    // Has no lock of its own, so it may be used only in the GUI thread.
    RoomState m_room;
    // Null until SetEventSink is called, and never deleted by the session.
    CMeetingEvent* m_sink = nullptr;
    // Holds at most one piece of work: a second registration replaces the first, which then does
    // not run.
    std::function<void()> m_beforeNextEvent;
    TLVariant m_meetingInfo;
    // Set by the constructor and not owned: it must stay valid for as long as the session uses it.
    CClient* m_engine;
    int m_ownUserId = 0;
    // Holds each number once, in the order the calls were added.
    std::vector<QString> m_telCalls;
};
