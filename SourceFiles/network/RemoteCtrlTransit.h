#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

class CMeetingSession;
class IUiCtrlListener;
class IxoMeeting;
class RemoteCommand;
class moderatorCtlWidget;
class uservideowidget;

// Carries out the remote-control page's commands against the meeting and
// describes the meeting for the page: the status that answers command 0 and
// the pushes that follow the main window's signals. It keeps no state of its
// own: everything is read from the meeting when asked. GUI thread only.
class RemoteCtrlTransit : public QObject
{
    Q_OBJECT

public:
    explicit RemoteCtrlTransit(IUiCtrlListener* listener);

    // A page connected: the window that shows the control code goes away.
    void onPageConnected();

    // Runs one parsed command; result is the status for command 0. False
    // only when command 15 could not set the volume.
    bool run(const RemoteCommand& command, QJsonArray& result);

    void getStatus(QJsonArray& result);
    void doKickOut(int uid);
    void doChangeChairman(int uid);
    void doControlRequest(int uid, bool request);
    void doSpeakRequest(int uid, bool request);
    void doLockState(bool on);
    void doFreeState(bool on);
    void doMainSpeakState(bool on);
    void doRecordState(bool on);
    void doGlobalState(bool on);
    void doManualState(bool on);
    void doActivateVideo(int uid, int cam);
    void doOpenVideo(int uid, int cam);
    void doCloseVideo(int uid, int cam);
    void doFullScreen(int uid, int cam);
    void doAddBanner(const RemoteCommand& command);
    bool doSetVolume(int volume);
    void doManualSync(int uid, int cam);
    void doShowUserList(bool show);
    void doSetLayout(int code);

    // The parts of the status, as the pushes use them.
    QJsonObject userEntry(int uid) const;
    QJsonArray windowState() const;
    int layoutCode() const;

public slots:
    void onUserIn(qint32 uid);
    void onUserOut(qint32 uid);
    void onPeerUpdate(qint32 uid, int vid, bool sort);
    void onCameraChange(int uid);
    void onGuiUpdate();

private:
    // Whether the user exists and the local user may act on them: on
    // themselves always, on anyone else as chairman.
    bool mayActOn(int uid) const;
    int cameraIndex(int uid, int cam) const;
    moderatorCtlWidget* moderatorPanel() const;
    // Sets one of the moderator panel's switches, as the chairman only.
    void moderate(void (moderatorCtlWidget::*setter)(bool), bool on);
    // The video area's side: tiles, their flags and the layout bar.
    struct TileFlags
    {
        bool full = false;
        bool manualSync = false;
        bool swapped = false;
    };
    TileFlags tileFlags(int uid, int cam) const;
    uservideowidget* tile(int uid, int cam) const;
    // The tile a command on a user's camera acts on (-1: the default
    // camera), when the local user may act on that user.
    uservideowidget* tileToAct(int uid, int cam) const;
    int videoLayout() const;
    void setVideoLayout(int code);
    QJsonArray videoEntries(int uid) const;
    int speakerVolume() const;

    IUiCtrlListener* m_listener;
    QPointer<IxoMeeting> m_window;
    QPointer<CMeetingSession> m_session;
};
