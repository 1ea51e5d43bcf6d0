#pragma once

#include "CMeetingEvent.h"
#include "MeetingVocabulary.h"
#include "TLVariantMetaType.h"
#include "meeting/MeetingFile.h"
#include "meeting/PinnedVideo.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include "meeting/AVControlWidget.h"
#include "meeting/menuArea.h"
#include "tlui/tlwidget.h"
#include "video/videoareawidget.h"

#include <functional>

class Frame;
class SlicedRun;
class HSplitterBar;
class HolderWindow;
class HideActionWidget;
class MaskWidget;
class QGridLayout;
class QScreen;
class QShortcut;
class TLButton;
class QVBoxLayout;
class TitleWidget;
class ToolWidget;
class dataareawidget;
class dockWidget;
class dockfullwidget;

// The one main window of a meeting. It is the meeting session's event sink:
// each engine event becomes one of its signals, on which the panels listen,
// and it keeps the room's share, focus, SIP and recording state on this
// client. Panels of different subsystems also meet through its signals.
class IxoMeeting : public TLWidget, public CMeetingEvent
{
    Q_OBJECT

public:
    IxoMeeting();
    ~IxoMeeting() override;

    void createWidget();
    void showMask(const QString& text);
    void stopMeetingTimers();
    bool confirmLeave(QWidget* parent);

    // Child widgets.
    menuArea* getMenuArea() const { return m_menuArea; }
    dataareawidget* getDataAreaWidget() const { return m_dataArea; }
    videoareawidget* getVideoAreaWidget() const { return m_videoArea; }
    AVControlWidget* getAVControlWidget() const { return m_avControl; }
    TitleWidget* getTitleWidget() const { return m_title; }
    MaskWidget* getMaskWidget() const { return m_mask; }
    dockWidget* getDockWidget() const { return m_dockWidget; }
    int getLayout() const { return m_layout; }
    bool isPresentComplete() const { return m_presentComplete; }
    // The videos of those present at joining are still being opened.
    bool isOpeningRoomVideos() const;
    bool isDockWidgetVisible() const;
    // The window's full-screen toggle is checked.
    bool isFullScreen() const;
    // Puts the window on the free part of the screen, no larger than it and
    // with its title bar on it: centred, or moved only as far as needed.
    void placeOnScreen(QScreen* screen, bool centre);
    bool isIntegratedOnPrimaryScreen() const;
    // The data or the video area is on the other screen, in its window
    // there.
    bool isOnOtherScreen(const QWidget* area) const;
    // The screen an area shows on: the one its window there was sent to, or
    // the one it is on with this window or its full screen.
    QScreen* screenOf(const QWidget* area) const;
    // The screen that holds the middle of this window, where its areas'
    // full screens go.
    QScreen* windowScreen() const;
    void setVideoFullScreenBar(bool attach);
    void attachDataControlsToFullScreenBar(bool attach);
    dockfullwidget* getFullScreenBar() const { return m_dockFullWidget; }
    TLButton* getFullScreenButton() const { return m_fullScreenButton; }
    HideActionWidget* getHideActionWidget() const { return m_hideAction; }
    Frame* getFrame(int kind) const { return kind >= 1 && kind <= 4 ? m_frames[kind - 1] : nullptr; }
    // Suffixes of local media files that play without picture.
    QString audioOnlySuffixes() const;

    // Pop-out state of the side panel's lists, passed on to the desktop-share bar.
    void setUserListPopped(bool popped);
    void setChatPopped(bool popped);

    // Shares.
    bool isOwnWebShare() const;
    bool isOtherWebShare() const;
    bool isOwnMediaShare() const;
    bool isOtherMediaShare() const;
    bool isOtherAppShare() const;
    bool hasBroadcaster() const { return m_broadcaster > 0; }
    bool isServerRecording() const { return m_serverRecording; }
    int getWebShareOwner() const { return m_webShareOwner; }
    int getMediaShareOwner() const { return m_mediaShareOwner; }
    int getAppShareOwner() const { return m_appShareOwner; }
    int getBroadcaster() const { return m_broadcaster; }
    bool isMediaPlaying() const { return m_mediaPlaying; }
    void startWebShare();
    void stopWebShare();
    void startAppShare();
    void stopAppShare();
    void startMediaShare(const QString& path);
    void setLocalMediaTypes(const QString& types);
    void stopOwnMediaShare();

    // Broadcast and server recording.
    void startBroadcast();
    void stopBroadcast();
    void startServerRecord(int userId, int videoId);
    void stopServerRecord();

    // Focus and SIP videos.
    void setFocusVideo(int userId, int videoId, bool focus);
    int getFocusUserId() const { return m_focus.userId; }
    int getFocusVideoId() const { return m_focus.videoId; }
    void setVideoForSip(bool set, int userId, int videoId);
    void updateVideoForSip();
    int getSipVideoUserId() const { return m_sip.userId; }
    int getSipVideoId() const { return m_sip.videoId; }
    bool isSipVideoOn() const { return m_sipOn; }
    static bool isAttendeeType(int type);

    // Documents.
    int uploadDocument(const QString& path, bool convert);
    void deleteDocument(int fileid);
    void setCurrentPage(int fileid, int pageid);
    int getCurrentFileId() const { return m_currentFileId; }
    int getCurrentPageId() const { return m_currentPageId; }
    void reduceStorageSize(qint64 bytes);
    qint64 getRemainingStorage() const { return m_storageRemaining; }
    qint64 getTotalStorage() const { return m_storageTotal; }

    // Timers; each id is -1 while the timer does not run. The ticks are
    // public so that a driver other than the timer can run them.
    int clockTimerId() const { return m_clockTimer; }
    int onlineCountTimerId() const { return m_onlineTimer; }
    int onlineCountInterval() const { return m_onlineInterval; }
    int storageCheckTimerId() const { return m_storageTimer; }
    void meetingClockTick();
    void onlineCountTick();
    void storageCheckTick();

    // The current time in seconds since 1970 for the meeting clock, and the
    // end of the event loop after a disconnection; both replaceable.
    static void setClock(std::function<qint64()> clock);
    static void setApplicationExit(std::function<void(int)> exitLoop);

    // CMeetingEvent: each operation re-emits the event as a signal.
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

public slots:
    void JoinMeeting(QString meetingpwd, int userrole = 0);
    void checkInstMeetingResult(int result, int meetingID);

    // The window's own handling of its relayed events.
    void slotOnConnect(QString sResult, int iPID);
    // The window laid out for the meeting it has joined.
    void showConnectedMeeting();
    void slotOnDisConnect(int code);
    void slotOnUserIn(int userID);
    void slotOnUserOut(int userID);
    void slotOnPresentComplete();
    void slotOnSpeakChange(int userID, int status);
    void slotOnUserPropertyChange(int userID, TLVariant property);
    void slotOnChairManChange(int oldChairMan, int newChairMan);
    void slotOnHostChange(int userID, int status);
    void slotOnLayoutChange(int layout);
    void slotOnKickOut(int reason);
    void slotOnServerRecordChange(bool start, int recorduserID, int videoid);
    void OnVideoDeviceChange(int index, bool added);
    void slotOnRemotePubMsg(QString name, int fromID, int associatedUserID, QString id = QString(),
                            QString associatedMsgID = QString(), TLVariant body = TLVariant());
    void slotOnRemoteDelMsg(QString name, int fromID, int associatedUserID, QString id = QString(),
                            QString associatedMsgID = QString(), TLVariant body = TLVariant());
    void slotOnCallClientFunction(QString funcName, int fromId, TLVariant param = TLVariant());
    void OnInvoke(QString name, QString json);
    void onClearWidget();

    // Web API results.
    void getOnlineNumberInfo(QByteArray reply);
    void getStorageSizeResult(int result, qlonglong remaining, qlonglong total);
    void getInviteUsersInfo(QByteArray reply);
    void getStreamUsersInfo(QByteArray reply);
    void getMeetingFilesInfo(QByteArray reply);
    void onGetReplyStudents(QList<int> ids);
    void onUpdateStudentReply(int thirdId);

    // Window layout, full screen, side bars and the second screen.
    void OnHideSidebar(bool hide);
    void setHideBarVisible(bool check);
    void onIxoFullScreen(bool full);
    // Esc in a window of the full screen: an area's own full screen first.
    void escapeInFullScreen();
    void OnPopVedioArea(bool pop);
    void OnAutoAdjustVideoToRight(bool);
    void onShowDataToSubScreen();
    void onShowDataToPrimerScreen();
    void onShowVideoToSubScreen();
    void onShowVideoToPrimerScreen();
    // Ignored in the window's own full screen, whose geometry is the
    // screen's: the place to come back to was saved when it began.
    void saveCurrentRect();

signals:
    // Engine relays.
    void sig_OnConnect(QString sResult, int iPID);
    void sig_OnDisConnect(int);
    void sig_OnUserIn(int userID);
    void sig_OnUserOut(int userID);
    void sig_OnPresentComplete();
    void sig_OnSpeakChange(int userID, int status);
    void sig_OnSyncVideoModeChange(bool mode, bool bAutoSyncVideo);
    void sig_OnSyncWatchVideo(int userID, int videoIndex, bool bWatch = true);
    void sig_OnChairManChange(int oldChairMan, int newChairMan);
    void sig_OnLayoutChange(int layout);
    void sig_OnLockRoomChange(bool bLock);
    void sig_OnMainVideo(int userID, int videoID, bool bFocusVideo);
    void sig_OnHostChange(int userID, int status);
    void sig_OnRemotePubMsg(QString name, int fromID, int associatedUserID, QString id = QString(),
                            QString associatedMsgID = QString(), TLVariant body = TLVariant());
    void sig_OnRemoteDelMsg(QString name, int fromID, int associatedUserID, QString id = QString(),
                            QString associatedMsgID = QString(), TLVariant body = TLVariant());
    void sig_OnReceiveTextMsg(int, int, QString, TLVariant, QString);
    void sig_OnAppShareMsg(int, bool);
    void sig_OnMediaShareMsg(int, bool);
    void sig_OnUserPropertyChange(int userID, TLVariant property);
    void sig_OnMicVolumeReport(int vol);
    void sig_OnKickOut(int reasion);
    void sig_onServerRecordChange(bool, int, int);
    void sig_OnReleaseWidget(int userid, int videoID);
    void sig_OnVideoSizeChanged(int peerID, int videoID, int width, int height);
    void sig_OnVideoDeviceChanged(int index, bool bAdd);
    void sig_OnCallClientFunction(QString funcName, int fromId, TLVariant param = TLVariant());
    void signal_OnTelStatus(QString, int);
    // Declared for the panels; never emitted.
    void sig_onSpeakModeChange(int mode);
    void sig_onControlModeChange(int mode);
    void sig_onRecordModeChange(int mode);
    // Emitted by the window's own handlers.
    void sig_OnCameraChange(int);
    void signal_controlVideo(int userid, int index, bool open);
    void peerUpdated(int userID, int videoID, bool needSort);
    void sig_CheckMeetingComplete();
    void sig_clearData();
    void sig_addSysTipMsg(QString str);
    void sig_OnMediaShareAction(bool, QString);
    void sig_OnLocalPageChange(int fileid, int pageid, int fromid);
    void sig_OnRemotePageChange(int fileid, int pageid, int fromid);
    void sig_OnFileChange(int fileid, bool isdel = true, QString filename = QString(), int size = 0,
                          QString url = QString(), QString sender = QString(), int senderID = 0);
    void sig_showShareWebBtn(bool);
    void sig_whitebdFullscreen(bool);
    void sig_shareAppResult(int);
    void sig_getOnlineNumACK(int onlineNum);
    void sig_getStorageSizeResult(int result, qlonglong residualCapacity, qlonglong totalCapacity);
    void sig_GetReplyStudents(QList<int>);
    void sig_UpdateStudentReply(int thridid);
    void sig_broadcast(bool start);
    void sig_selfNameChanged(QString);
    void sig_videoFullScreen(int userid, int videoid, bool full);
    void sig_onVideoLayout(int mode, bool vertical);
    void sig_onChangeWhitebd(bool add, int, int);
    void signal_StartLoopVideo(int time, int count);
    void signal_StopLoopVideo();
    void signal_HandsUp(bool);
    void signal_OnPopChat(bool bShowTitle);
    void signal_OnShowUserList(bool bShowUserList);
    void sig_initTabWidget();
    void sig_checkhiddensidebar(bool checked);
    // Emitted on the window by the panels, which meet here.
    void sig_OnRemoteDocsChange(bool isDel, MeetingFile mtfile);
    void sig_OnLocalDocsChange(bool isDel, MeetingFile mtfile);
    void sig_OnLocalShowPageACK(int fileid, int pageid, int fromid);
    void signal_doChat(int userid);
    void changeTabName(QString);
    void sig_OnGuiUpdate();
    void sig_OnVideoUpdate(int userID, int videoID, bool needSort);
    void sig_showIxoMeeting();
    void sig_showFileCabinet(bool);
    void unReadCountChange(int);
    void sig_uploadDocument(QString path, int convert);
    void sig_uploadProgress(int req, int bytesSent, int bytesTotal);
    void sig_uploadComplete(int req, int res, wb_file file);
    void sig_uploadFailed(int fileid, int res);
    void sig_shareWebResult(int);
    void sig_shareMediaResult(int);
    void sig_feedBack(int status, int uid);
    void sig_OpenChairManVideo();
    void sig_leaveMeeting();

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildEditionLayout();
    void layoutBody();
    void placeFrames();
    void showFrames(bool show);
    // Raises the window, then the windows that belong above it.
    void raiseWithOwnWindows();
    bool mayControl() const;
    bool dataShowsVideoTile() const;
    void lendTabStrip();
    void handOverDataControls();
    void takeBackDataControls(bool tools);
    void moveToOtherScreen(QWidget* area);
    // The area back into the window from wherever it is shown.
    void moveIntoWindow(QWidget* area);
    // The window that holds the area on the other screen.
    HolderWindow* screenHolder(QWidget* area);
    // That window when it is made, else null.
    HolderWindow* madeScreenHolder(const QWidget* area) const;
    void restoreWindowState();
    // The size below which the window does not go where the screen has room.
    static QSize ownMinimumSize();
    void followScreens();
    // What a screen that went away showed: an area, or a full screen.
    struct ScreenLeft
    {
        bool video = false;
        bool data = false;
        bool tileFull = false;
        bool videosFull = false;
        bool dataFull = false;
    };
    void onScreenRemoved(QScreen* gone);
    void leaveScreenGone(ScreenLeft left);
    void keepTitleBarOnScreen();
    void connectOwnSignals();
    void connectWebApi();
    void announceCameras();
    void sendCompanionMessage(unsigned message, long lParam);
    void refreshTile(int userId, int videoId, bool needSort);
    void refreshUserTile(int userId, bool needSort);
    void tip(const QString& text);
    void switchFullScreensOff();
    void storeNormalPlace();
    void restoreNormalPlace();
    // The window over its whole screen, for its full screen.
    void coverScreen();
    QRect boardRoom(QWidget* area) const;
    void stopOwnShares();
    void withdrawShare(const char* name);
    void handleMediaShareStarted(int userId, bool started);
    void handleAppShare(int userId, bool started);
    // A broadcast starts or ends: the broadcaster shows as the meeting type has it.
    void handleBroadcast(int userId, bool started);
    // A share published to the room, the own one or another user's.
    void handleMediaSharePublished(int userId, const TLVariant& body);
    void handleWebSharePublished(int userId);
    void handleWebPageShown(int userId, const TLVariant& body);
    void handleClientFunction(const QString& name, int fromId, const TLVariant& param);
    void handleHandsUp(int fromId);
    // The user holds the chair: by its role or by the room's last change.
    bool isRoomChairman(int userId) const;
    void handleFileChange(int fromId, const TLVariant& param);
    void handleMoveCamera(const char* origin, int fromId, const TLVariant& param);
    void openVideosOfRoom();
    void openVideoIfRoom(int userId);
    bool videoAreaHasRoom() const;
    int releaseTarget(int userId) const;
    void restartOnlineCountTimer(int interval);
    void openJumpAddress();

    TitleWidget* m_title = nullptr;
    menuArea* m_menuArea = nullptr;
    dataareawidget* m_dataArea = nullptr;
    videoareawidget* m_videoArea = nullptr;
    dockWidget* m_dockWidget = nullptr;
    dockfullwidget* m_dockFullWidget = nullptr;
    TLButton* m_fullScreenButton = nullptr;
    AVControlWidget* m_avControl = nullptr;
    ToolWidget* m_toolWidget = nullptr;
    HideActionWidget* m_hideAction = nullptr;
    HSplitterBar* m_splitter = nullptr;
    HolderWindow* m_videoScreenHolder = nullptr;
    HolderWindow* m_dataScreenHolder = nullptr;
    int m_webShareOwner = 0;
    int m_mediaShareOwner = 0;
    int m_broadcaster = 0;
    int m_appShareOwner = 0;
    bool m_presentComplete = false;
    int m_layout = MeetingLayout::VideoOnly;
    bool m_serverRecording = false;
    MaskWidget* m_mask = nullptr;
    Frame* m_frames[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_clockTimer = -1;
    int m_onlineTimer = -1;
    int m_storageTimer = -1;
    int m_storageTicks = 0; // storage checks skipped since the last request
    int m_onlineInterval = 0;
    SlicedRun* m_roomVideos;
    PinnedVideo m_focus;
    PinnedVideo m_sip;
    bool m_sipOn = false;
    QVBoxLayout* m_rightColumn = nullptr;
    int m_currentFileId = 0;
    int m_currentPageId = 1;
    bool m_mediaPlaying = false;
    bool m_launchPage = false;
    bool m_pageShown = false;
    QMap<int, int> m_syncWatch;
    QString m_localMediaTypes;
    bool m_sideBarHiddenBeforeFullScreen = false;
    // While the room's "HideSidebar" is applied: nothing goes out again.
    bool m_sideBarFromRoom = false;
    // Esc in full screen, whichever widget of the window has the keyboard.
    QShortcut* m_leaveFullScreenKey = nullptr;
    // The whiteboard's bars handed to the full-screen bar's holder.
    bool m_barsLent[3] = {false, false, false};
    int m_storageResult = 0;
    qint64 m_storageRemaining = 0;
    qint64 m_storageTotal = 0;
    int m_normalGeometry[4] = {0, 0, -1, -1};
    // The window was maximised when the saved geometry was taken: it comes
    // back maximised, not as a normal window of that size.
    bool m_normalMaximised = false;
    bool m_editionLayoutBuilt = false;
    // Who announced each meeting file, so only they or the chairman remove it.
    QMap<int, int> m_fileAnnouncers;
};
