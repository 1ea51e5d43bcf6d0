#pragma once

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include "VideoAreaLayout.h"

class IxoMeeting;
class QMainWindow;
class QMenu;
class QScreen;
class StartWidget;
class TLButton;
class VideoBtnWidget;
class WhiteBordShellWidget;
class uservideowidget;

// The pane of the main window that shows the attendees' videos as tiles. It
// keeps the tiles in display order (the first is the main video), lays them
// out in one of five modes, opens and closes videos for the main window, the
// attendee list and the remote control, caches closed tiles for reuse, and
// follows the room's synchronised layout.
class videoareawidget : public QWidget
{
    Q_OBJECT

public:
    // A video: user id and video id (the camera index of that user).
    using VideoKey = QPair<int, int>;

    explicit videoareawidget(QWidget* mainWindow);
    ~videoareawidget() override;

    // The rights of the local user: the chairman may always; others may
    // rearrange only while the room imposes neither a layout nor synchronised
    // video, and control videos only while video is not synchronised.
    static bool hasRearrangeRight();
    static bool hasVideoControlRight();

    // The number of tiles shown.
    int getVideoCount() const { return m_videoList.size(); }
    const QVector<uservideowidget*>& videoList() const { return m_videoList; }
    // The shown tile of that video, null when there is none.
    uservideowidget* getVideoWidget(int userId, int videoId) const;
    // The closed tile kept for that video, null when there is none.
    uservideowidget* cachedVideo(int userId, int videoId) const;
    uservideowidget* takeCachedVideo(int userId, int videoId, bool discard);
    VideoBtnWidget* getVideoBtnWidget();
    // 0 equal grid, 1 main video, 2 small videos left, 3 small videos right,
    // 4 video in video: the mode's code in RoomMsg::SyncVideoLayout.
    int getVideoLayoutMode() const;
    VideoAreaLayout::Mode layoutMode() const;
    bool isVideoInVideo() const { return m_bVideoInVideo; }
    bool isVertical() const { return m_bVertical; }
    // The tile ratio, read from settings.ini on first use.
    VideoAreaLayout::Ratio getVideoRatio();
    void sortVideoWidgets();
    void controlVideo(int userId, int videoId, bool open, bool sync);
    TLButton* fullScreenButton() const { return m_fullScreenBtn; }
    StartWidget* startPage() const { return m_startWidget; }

    // Whiteboard tile.
    bool hasBordShell() const;
    uservideowidget* getBordShell() const;
    bool isBordShellRemoved() const { return m_bBordRemoved; }
    uservideowidget* getBordNeighbour() const;
    QWidget* getDataWidget() const { return m_dataWidget; }

    // Full screen, pop-out and second screen.
    // Ends a tile's full screen as Esc in it would.
    void exitVideoFullScreen();
    // A tile is full screen on that screen.
    bool isTileFullScreenOn(const QScreen* screen) const;
    void showFullScreenButton(bool show);
    bool isFullScreen() const { return m_bFullScreen; }
    int getScreenMode() const { return m_screenMode; }
    void setScreenMode(int mode);
    void setPopVideoArea(bool popped);
    void setOnSubScreen(bool on);
    int getVideoAreaHeight(int width);
    // The tile pressed last, for the second screen's own drop.
    void setDragWidget(uservideowidget* tile) { m_dragWidget = tile; }
    // On the second screen: drops the pressed tile on the tile at pos.
    void dropOnVideo(const QPoint& pos);
    QMenu* screenMenu() const { return m_screenMenu; }
    uservideowidget* fullScreenVideo() const { return m_fullScreenVideo; }
    QMainWindow* popWindow() const { return m_popWindow; }
    // The window that holds a tile full screen on its own; null before the first.
    QWidget* tileWindow() const { return m_tileHolder; }

    // Video rotation: the step timer and the videos per step (0: stopped).
    const QTimer& loopTimer() const { return m_loopTimer; }
    int loopCount() const { return m_loopCount; }

    // What a received RoomMsg::ChangeWhitebd does once its second has passed.
    void applyChangeWhitebd(bool toMain, int userId, int videoId);

signals:
    void sig_manualSyncChange(int userId, int videoId, bool on);
    void sig_onDais(int userId, int videoId, bool on);

public slots:
    void onSyncVideo(int userId, int videoId, bool open);
    void onControlVideo(int userId, int videoId, bool open);
    void OnUserOut(int userId);
    void onPeerUpdate(int userId, int videoId, bool);
    void OnSyncVideoModeChange(bool on, bool automatic);
    void fullScreenClicked(bool on);
    void OnLayoutChange(int layout);
    void onConnected(QString result, int id);
    void StartLoopVideo(int seconds, int count);
    void StopLoopVideo();
    void OnLoopVideo();
    void ClearVideo();
    void OnReleaseWidget(int userId, int videoId);
    void OnMainChange(int userId, int videoId, bool);
    void OnChangeMainVideo(int userId, int videoId);
    void OnVideoFullScreen(QWidget* tile);
    void OnCameraChange(int userId);
    void OnVideoSizeChanged(int userId, int videoId, int width, int height);
    void clearVideoAreaWidget();
    void onEqualVideo();
    void onMainVideo();
    void onMainVideoRight();
    void onMainVideoLeft();
    void onVideoInVideo();
    void onVideoInVideo(bool vertical);
    void syncVideoLayout();
    void addDataWidget(uservideowidget* tile);
    void removeDataWidget();
    void videoTovideo(uservideowidget* tile);
    void switchVideo(uservideowidget* drag, uservideowidget* drop);
    void setVideoFullScreen(int userId, int videoId, bool on);
    void onSyncVideoLayout(int mode, bool vertical);
    void onChangeWhitebd(bool toMain, int userId, int videoId);
    void HorizToVert(bool);
    void onRatioChanged(QString ratio);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void connectMainWindow();
    void relayout();
    int topOffset() const;
    bool sharesWindow() const;
    void setMode(VideoAreaLayout::Mode mode);
    // Sets the mode, lays out and publishes the layout to the room.
    void applyMode(VideoAreaLayout::Mode mode);
    void clearMovedFlags();
    int layout() const;
    void changeLayout(int layout);
    uservideowidget* newTile();
    bool openVideo(int userId, int videoId);
    void closeVideo(uservideowidget* tile);
    void showEngineVideo(uservideowidget* tile);
    // withSync also withdraws the room's synchronised watch of the video.
    void releaseEngineVideo(uservideowidget* tile, bool withSync);
    void cacheTile(uservideowidget* tile);
    void finishVideoChange(int userId, int videoId);
    void resizePopUp();
    void refreshTileName(uservideowidget* tile);
    int listIndex(int userId, int videoId) const;
    // The video tile the data area shows in the whiteboard's place; null
    // when it shows none.
    uservideowidget* dataVideoTile() const;
    void refreshDataVideo();
    void raiseBordOverlay();
    // The window a tile full screen on its own leaves behind.
    QWidget* hostWindow() const;
    // The window that holds a tile full screen on its own.
    QWidget* tileHolder();
    void enterTileFullScreen(uservideowidget* tile);
    void leaveTileFullScreen(uservideowidget* tile, bool listed);
    void enterAreaFullScreen();
    void leaveAreaFullScreen();
    void showScreenMenu(const QPoint& globalPos);
    void setStartPageVisible(bool visible);
    bool startPageRule(bool anyEdition) const;

    QMap<int, QMap<int, uservideowidget*>> m_videoCache;
    QVector<uservideowidget*> m_videoList;
    QMap<VideoKey, uservideowidget*> m_videoMap;
    TLButton* m_fullScreenBtn;
    bool m_bEqual = true;
    bool m_bMainRight = false;
    bool m_bMainLeft = false;
    bool m_bVideoInVideo = false;
    // The start page shown while the area is empty.
    StartWidget* m_startWidget;
    bool m_bConnected = false;
    QTimer m_loopTimer;
    int m_loopCount = 0;
    QPointer<VideoBtnWidget> m_videoBtnWidget;
    bool m_bPopped = false;
    QMenu* m_screenMenu = nullptr;
    int m_screenMode = 0;
    bool m_bFullScreen = false;
    WhiteBordShellWidget* m_bordShell = nullptr;
    int m_bordIndex = -1;
    bool m_bBordRemoved = true;
    QWidget* m_dataWidget = nullptr;
    QMainWindow* m_popWindow;
    bool m_bVertical = true;
    uservideowidget* m_dragWidget = nullptr;
    uservideowidget* m_dropWidget = nullptr;
    uservideowidget* m_fullScreenVideo = nullptr;
    QWidget* m_tileHolder = nullptr;
    // The screen the full-screen tile covers, as it was when it began: the
    // place a window manager or Qt reports for a hidden window may be stale.
    QPointer<QScreen> m_tileScreen;
    // Where the full-screen tile came from, when not from this area.
    QPointer<QWidget> m_tileHome;
    QString m_ratio;
    IxoMeeting* m_main;
    // The RoomMsg::SyncVideoLayout body the room holds as far as this client knows:
    // a chairman receives its own publication back and would otherwise
    // publish it again without end.
    bool m_roomLayoutKnown = false;
    int m_roomLayoutMode = 0;
    bool m_roomLayoutVertical = true;
};
