/*
 * Declares the callbacks by which the meeting session reports to a single receiver, registered
 * with CMeetingSession::SetEventSink. Engine callbacks are first queued into the session's thread,
 * where the session handles them and then informs the receiver. As the calls are synchronous, a
 * slow implementation holds up the events behind it.
 */
#pragma once

#include <QString>

#include "TLVariant.h"

// What the meeting session tells the main window. Every call comes from the
// GUI thread, synchronously; a TLVariant is only valid during the call.
class CMeetingEvent
{
public:
    // Strings arrive as QString values and may be kept, unlike the variants.
    virtual void OnConnect(QString result, int id) = 0;
    virtual void OnDisConnect(int code) = 0;
    virtual void OnUserIn(int userId) = 0;
    virtual void OnUserOut(int userId) = 0;
    // The engine's presence completion is handled without first running the work left with
    // runBeforeNextEvent, so an implementation can meet this call while that work is still
    // waiting.
    virtual void OnPresentComplete() = 0;
    virtual void OnUserPropertyChange(int userId, const TLVariant& properties) = 0;
    // status: 0 none, 1 speaking, 2 waiting to speak
    virtual void OnSpeakChange(int userId, int status) = 0;
    virtual void OnSpeakModeChange(int mode) = 0;
    virtual void OnControlModeChange(int mode) = 0;
    virtual void OnRecordModeChange(int mode) = 0;
    virtual void OnSyncVideoModeChange(bool on, bool automatic) = 0;
    virtual void OnSyncWatchVideo(int userId, int videoId, bool watch) = 0;
    virtual void OnChairManChange(int previousChairman, int newChairman) = 0;
    // layout -1: none
    virtual void OnLayoutChange(int layout) = 0;
    virtual void OnLockRoomChange(bool locked) = 0;
    virtual void OnMainVideo(int userId, int videoId, bool on) = 0;
    // status: 0 none, 1 in control, 2 waiting
    virtual void OnHostChange(int userId, int status) = 0;
    virtual void OnReceiveTextMsg(int first, int second, QString text, const TLVariant& extra, QString secondText) = 0;
    // reason: 0 sent away by the chairman, 1 the same account joined again
    virtual void OnKickOut(int reason) = 0;
    virtual void OnAppShareMsg(int userId, bool started) = 0;
    virtual void OnTelStatus(QString text, int status) = 0;
    virtual void OnCallClientFunction(QString name, int callerUserId, const TLVariant& parameter) = 0;
    virtual void OnServerRecordChange(bool started, int userId, int videoId) = 0;
    virtual void OnMediaShareMsg(int userId, bool started) = 0;
    virtual void OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                                const TLVariant& body) = 0;
    virtual void OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                                const TLVariant& body) = 0;
    virtual void OnMicVolumeReport(int volume) = 0;
    virtual void OnReleaseWidget(int userId, int videoId) = 0;
    virtual void OnVideoSizeChanged(int userId, int videoId, int width, int height) = 0;
    virtual void OnVideoDeviceChanged(int deviceIndex, bool added) = 0;
    // Starts with a lower-case letter, unlike its neighbours; marking implementations with
    // override lets the compiler catch a wrong spelling.
    virtual void onLog(QString text) = 0;
    virtual void OnFocusUserChange(bool set, int userId, int videoId) = 0;
    virtual void OnVideoForSipChange(bool set, int userId, int videoId) = 0;

protected:
    // The session holds a plain pointer and cannot delete the receiver through it. The receiver's
    // owner must replace it with SetEventSink before destroying it.
    ~CMeetingEvent() = default;
};
