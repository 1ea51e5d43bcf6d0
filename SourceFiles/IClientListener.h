#pragma once

#include "TLVariant.h"

// The engine's callback table. The engine calls it by slot, on threads of its
// own and possibly several at once, so the order is fixed and implementations
// must only copy the values and return quickly. String pointers are UTF-8 and
// may be null.
class IClientListener
{
public:
    virtual void OnConnect(const char* result, int id) = 0;
    virtual void OnDisConnect(int code) = 0;
    virtual void OnWarning(int code) = 0;
    virtual void OnUserIn(int userId) = 0;
    // The engine forgets the user once this returns.
    virtual void OnUserOut(int userId) = 0;
    virtual void OnPresentComplete() {}
    virtual void OnCallClientFunction(const char* name, int callerUserId, const TLVariant& parameter) = 0;
    virtual void OnUserPropertyChange(int userId, const TLVariant& properties) = 0;
    virtual void OnRemotePubMsg(const char* name, int scope, int userId, const char* msgId,
                                const char* assocMsgId, const TLVariant& body) = 0;
    virtual void OnRemoteDelMsg(const char* name, int scope, int userId, const char* msgId,
                                const char* assocMsgId, const TLVariant& body) = 0;
    virtual void OnRecTextMsg(int first, int second, const char* text, const TLVariant& extra,
                              const char* secondText) = 0;
    virtual void OnMicVolumeReport(int volume) = 0;
    virtual void OnRenderWindowReleased(int userId, int videoId) = 0;
    virtual void OnVideoSizeChanged(int userId, int videoId, int width, int height) = 0;
    virtual void OnVideoDeviceChange(int deviceIndex, bool added) = 0;
    virtual void OnServerRecordChange(bool started, int userId, int videoId) = 0;
    virtual void OnFocusUserChange(bool set, int userId, int videoId) = 0;
    virtual void OnCallSipACK(const char* text, int status) = 0;
    virtual void OnLog(const char* /*text*/) {}
    virtual void OnVideoForSipChange(bool set, int userId, int videoId) = 0;

protected:
    ~IClientListener() = default;
};
