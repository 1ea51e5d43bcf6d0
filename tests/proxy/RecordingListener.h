#pragma once

#include <mutex>
#include <QStringList>
#include <QThread>

#include "IClientListener.h"

// Records every engine callback as one line of text, in arrival order, and
// whether any came on the thread that created it (the GUI thread).
class RecordingListener : public IClientListener
{
public:
    QStringList events() const;
    int count(const QString& event) const;
    void clear();
    bool calledOnGuiThread() const { return m_onGuiThread; }

    void OnConnect(const char* result, int id) override;
    void OnDisConnect(int code) override;
    void OnWarning(int code) override;
    void OnUserIn(int userId) override;
    void OnUserOut(int userId) override;
    void OnPresentComplete() override;
    void OnCallClientFunction(const char* name, int callerUserId, const TLVariant& parameter) override;
    void OnUserPropertyChange(int userId, const TLVariant& properties) override;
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

    // A value with the type code of every part, e.g. "6:42" or "19:{a=6:1}";
    // texts as they are, binary bytes in hex.
    static QString describe(const TLVariant& value);

private:
    void add(const QString& event);

    mutable std::mutex m_lock;
    QStringList m_events;
    Qt::HANDLE m_guiThread = QThread::currentThreadId();
    bool m_onGuiThread = false;
};
