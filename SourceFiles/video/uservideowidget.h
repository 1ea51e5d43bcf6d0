#pragma once

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>

#include <QMenu>

#include "tlui/tlwidget.h"

class Border;
class D3DWidget;
class QLabel;
class QPushButton;
class QTimer;
class TLButton;
class VideoTooolBar;
class usermaskwidget;
class videoareawidget;

// One tile of the video area: the surface the engine renders one video of
// one user into, with the name and bit rate, a close button, the camera bar,
// a border, a context menu with the per-video actions, masks, and the mouse
// handling for drag and drop and for moving small tiles in video in video.
class uservideowidget : public TLWidget
{
    Q_OBJECT

public:
    explicit uservideowidget(QWidget* parent);
    ~uservideowidget() override;

    int getUserId() const { return m_userId; }
    int getVideoId() const { return m_videoId; }
    // The native window the engine draws the video into.
    QWidget* renderWidget() const;
    void setUserId(int userId) { m_userId = userId; }
    void setVideoId(int videoId) { m_videoId = videoId; }
    int getIndex() const { return m_index; }
    // Also lays the tile out again.
    void setIndex(int index);
    QString getUserName() const { return m_userName; }
    // Stores the name and updates the name label.
    void setUserName(const QString& name);

    bool isMain() const { return m_bMain; }
    void setMain(bool main) { m_bMain = main; }
    bool isMoved() const { return m_bMoved; }
    void setMoved(bool moved) { m_bMoved = moved; }
    bool isListFullScreen() const { return m_bListFullScreen; }
    void setListFullScreen(bool on) { m_bListFullScreen = on; }
    bool isManualSync() const { return m_bManualSync; }
    bool isFullScreen() const { return m_bFullScreen; }
    bool isBordVideo() const { return m_bBordVideo; }
    void setBordVideo(bool on) { m_bBordVideo = on; }
    QRect getNormalGeometry() const { return m_normalGeometry; }

    // Frame size the engine reported: shows the render surface.
    void setVideoSize(int width, int height);
    int getVideoWidth() const { return m_videoWidth; }
    int getVideoHeight() const { return m_videoHeight; }
    // Native window handle the engine draws into.
    int renderWinId() const;

    // Lays out the render surface, labels, buttons, masks and border.
    void relayout();
    // Asks the engine for the video's bit rate and shows it after the name.
    void refreshRate();
    QLabel* nameLabel() const { return m_nameLabel; }
    QString nameLabelText() const;
    TLButton* closeButton() const { return m_closeBtn; }
    VideoTooolBar* cameraBar() const { return m_cameraBar; }
    const Border* border() const { return m_border; }
    QPushButton* directionButton() const { return m_directionBtn; }

    // Builds the context menu of the current state (none in the "01"
    // edition) and keeps it as the tile's menu.
    virtual QMenu* buildContextMenu();
    QMenu* contextMenu() const { return m_menu; }
    void deleteContextMenu();
    void deleteMasks();
    void onDelWidget(int maskId);
    const QMap<int, usermaskwidget*>& masks() const { return m_masks; }

    // The remote control's activation of the tile.
    void activateVideo();
    bool isOnDais() const;
    // The drop rules after the event checks: swaps with the dragged tile or
    // with the whiteboard. Also used by the second screen's own drop.
    void applyDrop();

    // The tile being dragged, process-wide, during one drag and drop.
    static uservideowidget* draggedVideo();
    static void setDraggedVideo(uservideowidget* tile);

signals:
    void sig_changeMainVideo(int userId, int videoId);
    void sig_fullScreen(QWidget* tile);
    void sig_changeLayout(uservideowidget* tile);
    void sig_videoChanged(uservideowidget* tile);
    void sig_reductionBordVideo();
    void sig_changeVideo(int);
    void sig_videoToVideo(uservideowidget* tile);
    void sig_switchVideo(uservideowidget* drag, uservideowidget* drop);

public slots:
    void closeVideoClick(bool checked);
    void closeVideoClick();
    void changeOtherUserBanner(bool checked);
    void changeOtherUserBanner();
    void hideTimeout();
    void changeMainVideo();
    void manualSyncVideo();
    void onDias();
    void offDias();
    void fullScreen();
    void allowVideoControl();
    void changeBordVideo();
    void reductionBordVideo();
    void sendChangeWhitebdMsg(bool toMain, int userId, int videoId);
    void switchBordVideo();
    void onAddWidget();
    void onEditWidget(bool);
    void takeSnapshot();
    // The camera bar's press and release on this tile's video.
    void onCameraAction(int action);

public:
    virtual void showContextMenu(const QPoint& globalPos);

protected:
    // A new empty menu kept as the tile's menu.
    QMenu* newContextMenu();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The close button at the top right of the part of the tile that shows.
    void placeCloseButton();
    videoareawidget* area() const;
    bool isInDataArea() const;
    bool isOwnVideo() const;
    int renderMargin() const;
    void updateNameLabel();
    void updateDirectionButton();
    bool takesResizeZones() const;
    void startDrag();

    QPointer<QMenu> m_menu;
    bool m_bBordVideo = false;
    QLabel* m_nameLabel;
    QLabel* m_loadingLabel;
    D3DWidget* m_renderWidget;
    QString m_userName;
    QString m_rateText;
    int m_userId = 0;
    int m_videoId = 0;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    TLButton* m_closeBtn;
    QPushButton* m_directionBtn;
    QTimer* m_hideTimer;
    bool m_bFullScreen = false;
    bool m_bMain = false;
    VideoTooolBar* m_cameraBar;
    int m_index = -1;
    QPoint m_pressGlobalPos;
    QPoint m_pressPos;
    bool m_bPressed = false;
    QSize m_pressSize{-1, -1};
    int m_resizeEdge = 0;
    uservideowidget* m_dragSource = nullptr;
    bool m_bBordDrop = false;
    bool m_bListFullScreen = false;
    bool m_bMoved = false;
    QRect m_normalGeometry;
    QMap<int, usermaskwidget*> m_masks;
    int m_curMaskId = 0;
    bool m_bManualSync = false;
    Border* m_border;
    int m_rateTimer = 0;
};
