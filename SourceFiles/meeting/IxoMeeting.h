#pragma once

#include "CMeetingEvent.h"

#include <QWidget>

class QLabel;

// The main meeting window. It is the session's event sink and joins the
// meeting as soon as it exists.
class IxoMeeting : public QWidget, public CMeetingEvent
{
    Q_OBJECT

public:
    IxoMeeting();

    QWidget* getVideoAreaWidget() const { return nullptr; }
    QWidget* getAVControlWidget() const { return nullptr; }
    QWidget* getMenuArea() const { return nullptr; }

public slots:
    void JoinMeeting(QString meetingpwd, int userrole = 0);

public:
    void OnConnect(QString result, int id) override;
    void OnDisConnect(int code) override;
    void OnUserIn(int userId) override;
    void OnUserOut(int userId) override;
    void OnPresentComplete() override;
    void OnUserPropertyChange(int userId, const TLVariant& properties) override;
    void OnSpeakChange(int userId, int status) override;
    void OnSpeakModeChange(int mode) override;
    void OnControlModeChange(int mode) override;
    void OnRecordModeChange(int mode) override;
    void OnSyncVideoModeChange(bool on, bool automatic) override;
    void OnSyncWatchVideo(int userId, int videoId, bool watch) override;
    void OnChairManChange(int previousChairman, int newChairman) override;
    void OnLayoutChange(int layout) override;
    void OnLockRoomChange(bool locked) override;
    void OnMainVideo(int userId, int videoId, bool on) override;
    void OnHostChange(int userId, int status) override;
    void OnReceiveTextMsg(int first, int second, QString text, const TLVariant& extra, QString secondText) override;
    void OnKickOut(int reason) override;
    void OnAppShareMsg(int userId, bool started) override;
    void OnTelStatus(QString text, int status) override;
    void OnCallClientFunction(QString name, int callerUserId, const TLVariant& parameter) override;
    void OnServerRecordChange(bool started, int userId, int videoId) override;
    void OnMediaShareMsg(int userId, bool started) override;
    void OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                        const TLVariant& body) override;
    void OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                        const TLVariant& body) override;
    void OnMicVolumeReport(int volume) override;
    void OnReleaseWidget(int userId, int videoId) override;
    void OnVideoSizeChanged(int userId, int videoId, int width, int height) override;
    void OnVideoDeviceChanged(int deviceIndex, bool added) override;
    void onLog(QString text) override;
    void OnFocusUserChange(bool set, int userId, int videoId) override;
    void OnVideoForSipChange(bool set, int userId, int videoId) override;

signals:
    void sig_connect(QString result, int id);
    void sig_userIn(int userId);
    void sig_userOut(int userId);

private:
    void showStatus(const QString& text);

    QLabel* m_status;
};
