/*
 * Keeps the tiles of the videos being watched, places them, and moves the area between the meeting
 * window, a screen-filling window and a second screen. An open request creates or reuses a tile,
 * hands its native window to the engine and ends in a new layout; a close request parks the tile
 * hidden in m_videoCache for the next opening. The order of m_videoList is the order of the
 * layout, with the main video at index 0. While a video is swapped with the whiteboard, a shell
 * tile holds its place in the list and the video's own tile stays in m_videoMap.
 */
#include "videoareawidget.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/UiUtilities.h"
#include "gui/LngTexts.h"
#include "gui/PopUpWindow.h"
#include "meeting/IxoMeeting.h"
#include "meeting/StartWidget.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockfullwidget.h"
#include "platform/DebugOutput.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "video/BannerMgr.h"
#include "video/CameraTimer.h"
#include "video/VideoBtnWidget.h"
#include "video/VideoRotation.h"
#include "video/WhiteBordShellWidget.h"
#include "video/uservideowidget.h"

namespace {

// Both ends belong to the range, and the upper one still fits a 32-bit int. Videos of these ids
// are opened and closed with other session calls than a participant's camera.
bool isStreamUser(int userId)
{
    return userId >= 2000000000 && userId <= 2099999999;
}

// The user entry that carries the opened flag of a stream. It can be null, so callers test it
// before use.
SharedRef<CUserEx> streamPlaceholder(int userId)
{
    return CUserMgrEx::instance()->getUserByKey(userId);
}

// A user's default camera is labelled with the user's name, a further camera with its own name.
// The user is dereferenced here, so callers return on a null user first.
QString tileName(SharedRef<CUser> user, int videoId)
{
    if (!isDefaultCamera(user, unsigned(videoId)))
        return QString::fromStdString(getCameraName(user, unsigned(videoId)));
    return QString::fromUtf8(user->GetName());
}

} // namespace

// A parent that is no IxoMeeting leaves m_main null. The area then receives no meeting signals and
// layout() answers VideoOnly.
videoareawidget::videoareawidget(QWidget* mainWindow)
    : QWidget(mainWindow)
    , m_fullScreenBtn(nullptr)
    , m_startWidget(new StartWidget(this))
    , m_popWindow(nullptr)
    , m_main(qobject_cast<IxoMeeting*>(mainWindow))
{
    const QPixmap normal = themePixmap(QStringLiteral("#fullscreen-default"));
    const QPixmap hover = themePixmap(QStringLiteral("#fullscreen-hover"));
    // Created in the body and not in the initialiser list because its style needs the two pixmaps.
    m_fullScreenBtn = new TLButton(this, Utilities::PictureButtonStyle(normal, hover, normal));
    // This first call also creates the layout buttons; they stay without a parent until the area
    // fills a screen.
    getVideoBtnWidget()->hide();
    // Has no parent, so Qt's object tree does not free it; the destructor does.
    m_popWindow = new QMainWindow(nullptr, Qt::FramelessWindowHint);
    m_popWindow->hide();
    connectMainWindow();
    connect(&m_loopTimer, &QTimer::timeout, this, &videoareawidget::OnLoopVideo);

    m_fullScreenBtn->raise();
    m_fullScreenBtn->setCheckable(true);
    m_fullScreenBtn->setToolTip(LngTexts::lng_ixomeeting_fullscreen_tip);
    connect(m_fullScreenBtn, &TLButton::clicked, this, &videoareawidget::fullScreenClicked);
    m_startWidget->hide();
}

videoareawidget::~videoareawidget()
{
    // Both live outside the widget tree while the area is embedded.
    if (m_videoBtnWidget && !m_videoBtnWidget->parent())
        delete m_videoBtnWidget;
    // While this window holds the area it is the area's parent, and deleting it from the child's
    // destructor would delete the area twice.
    if (m_popWindow && !m_popWindow->isAncestorOf(this))
        delete m_popWindow;
    // A top-level window without a parent. A tile still inside is its child and goes with it.
    delete m_tileHolder;
}

void videoareawidget::connectMainWindow()
{
    // Without a meeting window nothing is connected, the start page included, since it is fed by
    // the same signals.
    IxoMeeting* main = m_main;
    if (!main)
        return;
    connect(main, &IxoMeeting::sig_OnUserOut, this, &videoareawidget::OnUserOut);
    connect(main, &IxoMeeting::signal_controlVideo, this, &videoareawidget::onControlVideo);
    connect(main, &IxoMeeting::sig_OnSyncWatchVideo, this, &videoareawidget::onSyncVideo);
    connect(main, &IxoMeeting::sig_OnSyncVideoModeChange, this, &videoareawidget::OnSyncVideoModeChange);
    connect(main, &IxoMeeting::peerUpdated, this, &videoareawidget::onPeerUpdate);
    connect(main, &IxoMeeting::sig_OnConnect, this, &videoareawidget::onConnected);
    connect(main, &IxoMeeting::sig_OnCameraChange, this, &videoareawidget::OnCameraChange);
    connect(main, &IxoMeeting::signal_StartLoopVideo, this, &videoareawidget::StartLoopVideo);
    connect(main, &IxoMeeting::signal_StopLoopVideo, this, &videoareawidget::StopLoopVideo);
    connect(main, &IxoMeeting::sig_OnReleaseWidget, this, &videoareawidget::OnReleaseWidget);
    connect(main, &IxoMeeting::sig_OnVideoSizeChanged, this, &videoareawidget::OnVideoSizeChanged);
    connect(main, &IxoMeeting::sig_clearData, this, &videoareawidget::clearVideoAreaWidget);
    connect(main, &IxoMeeting::sig_leaveMeeting, this, &videoareawidget::ClearVideo);
    connect(main, &IxoMeeting::sig_OnMainVideo, this, &videoareawidget::OnMainChange);
    connect(main, &IxoMeeting::sig_videoFullScreen, this, &videoareawidget::setVideoFullScreen);
    connect(main, &IxoMeeting::sig_onVideoLayout, this, &videoareawidget::onSyncVideoLayout);
    connect(main, &IxoMeeting::sig_onChangeWhitebd, this, &videoareawidget::onChangeWhitebd);
    connect(main, &IxoMeeting::sig_CheckMeetingComplete, m_startWidget, &StartWidget::onMeetingInfo);
    connect(main, &IxoMeeting::sig_OnUserIn, m_startWidget, &StartWidget::onUpdateMeetingInfo);
    connect(main, &IxoMeeting::sig_OnUserOut, m_startWidget, &StartWidget::onUpdateMeetingInfo);
    // Someone alone in the meeting sees no join or leave, so the count is
    // also filled once everyone present is known.
    connect(main, &IxoMeeting::sig_OnPresentComplete, m_startWidget,
            [this] { m_startWidget->onUpdateMeetingInfo(getMyUserId()); });
    connect(main, &IxoMeeting::sig_broadcast, m_startWidget, &StartWidget::onBroadCast);
}

// ---------------------------------------------------------------------------
// Rights and lookups

bool videoareawidget::hasRearrangeRight()
{
    // The chairman may rearrange in every mode. Anyone else needs a session that has no layout
    // mode and whose sync mode is 0; without a session the answer is no.
    if (isChairman(getSelfUser()))
        return true;
    CMeetingSession* session = getMeetingSession();
    return session && !session->HasLayoutMode() && session->GetSyncVideoMode() == 0;
}

bool videoareawidget::hasVideoControlRight()
{
    // Looser than hasRearrangeRight(): the layout mode is not asked for. With a layout mode and
    // sync mode 0, a participant who is not chairman passes here but may not rearrange.
    if (isChairman(getSelfUser()))
        return true;
    CMeetingSession* session = getMeetingSession();
    return session && session->GetSyncVideoMode() == 0;
}

uservideowidget* videoareawidget::getVideoWidget(int userId, int videoId) const
{
    // Null for a video that is not open. The map also finds the tile that is swapped into the data
    // area, which listIndex() does not.
    return m_videoMap.value(VideoKey(userId, videoId));
}

uservideowidget* videoareawidget::cachedVideo(int userId, int videoId) const
{
    // Reads through value() on both levels, so asking for an unknown user or video adds no empty
    // entries.
    return m_videoCache.value(userId).value(videoId);
}

int videoareawidget::listIndex(int userId, int videoId) const
{
    // Searches the grid only. The answer -1 can therefore also mean that the video is open but its
    // tile is in the data area.
    for (int i = 0; i < m_videoList.size(); ++i) {
        const uservideowidget* tile = m_videoList[i];
        if (tile->getUserId() == userId && tile->getVideoId() == videoId)
            return i;
    }
    return -1;
}

// Takes the tile out of the cache, and the caller then decides what happens to it. With discard
// the tile is deleted instead and the answer is null, the same as for a video that was not cached.
uservideowidget* videoareawidget::takeCachedVideo(int userId, int videoId, bool discard)
{
    auto outer = m_videoCache.find(userId);
    if (outer == m_videoCache.end())
        return nullptr;
    uservideowidget* tile = outer->take(videoId);
    // Drops a user's inner map with its last tile, so the cache does not collect empty entries for
    // users who left.
    if (outer->isEmpty())
        m_videoCache.erase(outer);
    if (tile && discard) {
        delete tile;
        return nullptr;
    }
    return tile;
}

VideoBtnWidget* videoareawidget::getVideoBtnWidget()
{
    // Built on first use and then kept, so its signals are connected once.
    if (m_videoBtnWidget)
        return m_videoBtnWidget;
    m_videoBtnWidget = new VideoBtnWidget(nullptr);
    m_videoBtnWidget->resize(scaledPixels(150), scaledPixels(25));
    connect(m_videoBtnWidget, &VideoBtnWidget::sig_equalVideo, this, &videoareawidget::onEqualVideo);
    connect(m_videoBtnWidget, &VideoBtnWidget::sig_mainVideo, this, &videoareawidget::onMainVideo);
    connect(m_videoBtnWidget, &VideoBtnWidget::sigMainVideoRight, this, &videoareawidget::onMainVideoRight);
    connect(m_videoBtnWidget, &VideoBtnWidget::sigMainVideoLeft, this, &videoareawidget::onMainVideoLeft);
    // The slot has two overloads; this picks the one without an argument, which stands for the
    // vertical arrangement.
    connect(m_videoBtnWidget, &VideoBtnWidget::sig_VideoInVideo, this,
            qOverload<>(&videoareawidget::onVideoInVideo));
    return m_videoBtnWidget;
}

int videoareawidget::getVideoLayoutMode() const
{
    // These numbers go out in the room message and come back in onSyncVideoLayout(), so both must
    // keep the same meaning: 0 equal, 1 main video, 2 main left, 3 main right, 4 video in video.
    // With no flag set the mode is 1.
    if (m_bEqual)
        return 0;
    if (m_bMainLeft)
        return 2;
    if (m_bMainRight)
        return 3;
    if (m_bVideoInVideo)
        return 4;
    return 1;
}

VideoAreaLayout::Mode videoareawidget::layoutMode() const
{
    // The same flags translated for the layout computation. setMode() sets at most one of them, so
    // the order of the tests does not matter.
    if (m_bEqual)
        return VideoAreaLayout::EqualGrid;
    if (m_bMainRight)
        return VideoAreaLayout::MainRight;
    if (m_bMainLeft)
        return VideoAreaLayout::MainLeft;
    if (m_bVideoInVideo)
        return VideoAreaLayout::VideoInVideo;
    return VideoAreaLayout::MainVideo;
}

VideoAreaLayout::Ratio videoareawidget::getVideoRatio()
{
    // The configuration is read while m_ratio is empty, with 16 : 9 as the default. A ratio chosen
    // later through onRatioChanged() then takes precedence.
    if (m_ratio.isEmpty())
        m_ratio = Utilities::GetConfigValue(QStringLiteral("VideoBorder"), QStringLiteral("ratio"),
                                            QStringLiteral("16 : 9"))
                      .toString();
    const VideoAreaLayout::Ratio ratio = VideoAreaLayout::parseRatio(m_ratio);
    // Stores the text the parser settled on, so the next call parses that and not the raw input.
    m_ratio = ratio.text;
    return ratio;
}

int videoareawidget::layout() const
{
    return m_main ? m_main->getLayout() : MeetingLayout::VideoOnly;
}

void videoareawidget::changeLayout(int layout)
{
    if (m_main)
        m_main->OnLayoutChange(layout);
}

// ---------------------------------------------------------------------------
// Layout

void videoareawidget::resizeEvent(QResizeEvent*)
{
    relayout();
}

void videoareawidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), isVersionType01() ? QColor(Qt::white) : QColor(47, 54, 67));
}

bool videoareawidget::sharesWindow() const
{
    const dataareawidget* data = m_main ? m_main->getDataAreaWidget() : nullptr;
    // True when the data area lies beside the videos in one window. Full screen of the area, its
    // stay on the second screen (m_screenMode 1), or a data area on another screen each give the
    // videos the window to themselves.
    return layout() == MeetingLayout::Integrated && !m_bFullScreen && m_screenMode != 1 && data && !m_main->isOnOtherScreen(data);
}

int videoareawidget::topOffset() const
{
    // Space kept free above the tiles. isHidden() tells whether the button itself was hidden, not
    // whether its parents are on screen. With the 30 relayout() gives the button, 30 + 15 makes 45
    // before scaling, the same strip as in the integrated layout below.
    if (!m_fullScreenBtn->isHidden())
        return m_fullScreenBtn->height() + scaledPixels(15);
    if (layout() == MeetingLayout::Integrated && !(m_main && m_main->isFullScreen()))
        return scaledPixels(45);
    return 0;
}

void videoareawidget::relayout()
{
    // Derives all positions from the current list, mode flags, ratio and screen mode, so it has to
    // run after a change to one of them. It publishes nothing to the room; applyMode() does that
    // separately.
    const VideoAreaLayout::Ratio ratio = getVideoRatio();
    const int W = width();
    if (layout() == MeetingLayout::Integrated)
        m_fullScreenBtn->hide();
    // Keeps the screen-filling window on the screen where the meeting window is now.
    if (!m_popWindow->isHidden()) {
        if (QScreen* screen = m_main ? m_main->windowScreen() : this->screen())
            m_popWindow->setGeometry(screen->geometry());
    }
    // Has to come before topOffset() is asked below, because that reads the button's height.
    m_fullScreenBtn->setGeometry(W - scaledPixels(50), scaledPixels(10), scaledPixels(30), scaledPixels(30));
    m_startWidget->setGeometry(0, 0, W, height());
    // With no tiles the button and the start page are all there is to place.
    if (m_videoList.isEmpty())
        return;

    VideoAreaLayout::Input in;
    in.width = W;
    in.height = height();
    in.top = topOffset();
    in.count = m_videoList.size();
    in.ratio = ratio;
    in.mode = layoutMode();
    in.vertical = m_bVertical;
    in.sharesWindow = sharesWindow();
    in.popped = m_bPopped;
    in.edition01 = isVersionType01();
    // The result holds one rectangle per tile, matched to m_videoList by index.
    const VideoAreaLayout::Result placed = VideoAreaLayout::compute(in);
    const bool videoInVideo = in.mode == VideoAreaLayout::VideoInVideo;
    for (int i = 0; i < m_videoList.size(); ++i) {
        uservideowidget* tile = m_videoList[i];
        const QRect& geometry = placed.tiles[i];
        // A full-screen tile has its place in its own window.
        if (!tile->parentWidget() || (m_tileHolder && tile->parentWidget() == m_tileHolder) || geometry.isNull())
            continue;
        // Only the first tile can be the main one, and only where the layout placed a main video.
        const bool main = placed.mainPlaced && i == 0;
        // In video in video a small tile that the user moved keeps its place; the main tile is
        // placed regardless. clearMovedFlags() ends this exception.
        if (!(videoInVideo && !main && tile->isMoved()))
            tile->setGeometry(geometry);
        tile->show();
        if (!in.edition01) {
            // The small tiles overlap the main one and would vanish behind it without being
            // raised.
            if (videoInVideo && !main)
                tile->raise();
            tile->setMain(main);
        }
        // Comes after the geometry, since the tile arranges its render surface and labels within
        // its own size.
        tile->relayout();
    }
    // The layout buttons are placed here only while they are a child of the area, which full
    // screen and the second screen make them.
    if (m_videoBtnWidget && m_videoBtnWidget->parent() == this)
        m_videoBtnWidget->setGeometry(scaledPixels(20), scaledPixels(20), scaledPixels(150), scaledPixels(25));
}

void videoareawidget::setMode(VideoAreaLayout::Mode mode)
{
    // Every flag is written, so the previous mode is switched off in the same step. MainVideo is
    // the state with all four false.
    m_bEqual = mode == VideoAreaLayout::EqualGrid;
    m_bMainRight = mode == VideoAreaLayout::MainRight;
    m_bMainLeft = mode == VideoAreaLayout::MainLeft;
    m_bVideoInVideo = mode == VideoAreaLayout::VideoInVideo;
}

void videoareawidget::clearMovedFlags()
{
    // Changes no geometry itself; the next relayout() then puts the moved tiles back in their
    // computed places.
    for (uservideowidget* tile : qAsConst(m_videoList))
        tile->setMoved(false);
}

void videoareawidget::applyMode(VideoAreaLayout::Mode mode)
{
    // The flags come first because both the layout and the message to the room are derived from
    // them.
    setMode(mode);
    relayout();
    syncVideoLayout();
}

void videoareawidget::onEqualVideo()
{
    applyMode(VideoAreaLayout::EqualGrid);
}

void videoareawidget::onMainVideo()
{
    applyMode(VideoAreaLayout::MainVideo);
}

void videoareawidget::onMainVideoRight()
{
    applyMode(VideoAreaLayout::MainRight);
}

void videoareawidget::onMainVideoLeft()
{
    applyMode(VideoAreaLayout::MainLeft);
}

void videoareawidget::onVideoInVideo()
{
    onVideoInVideo(true);
}

void videoareawidget::onVideoInVideo(bool vertical)
{
    setMode(VideoAreaLayout::VideoInVideo);
    // Both the direction and the moved flags must be settled before relayout(): the direction
    // shapes the result, and a tile still marked as moved would not follow it. syncVideoLayout()
    // sends the direction along.
    m_bVertical = vertical;
    clearMovedFlags();
    relayout();
    syncVideoLayout();
}

void videoareawidget::HorizToVert(bool)
{
    // Flips the direction on this client only; unlike onVideoInVideo(), nothing is sent to the
    // room.
    m_bVertical = !m_bVertical;
    clearMovedFlags();
    relayout();
}

void videoareawidget::onRatioChanged(QString ratio)
{
    // Stored unparsed; relayout() fetches it through getVideoRatio(), which parses it and writes
    // the resulting text back.
    m_ratio = ratio;
    relayout();
}

// ---------------------------------------------------------------------------
// Synchronised layout

void videoareawidget::syncVideoLayout()
{
    // Only the chairman publishes, and only in a session with a layout mode. For everyone else a
    // change of layout stays local.
    CMeetingSession* session = getMeetingSession();
    if (!session || !session->HasLayoutMode() || !isChairman(getSelfUser()))
        return;
    const int mode = getVideoLayoutMode();
    // Stops repeats and echoes. When mode 4 with vertical true arrives from the room,
    // onSyncVideoLayout() records exactly that before applying it, so the call that ends the
    // change finds 4 and true already known and sends nothing.
    if (m_roomLayoutKnown && m_roomLayoutMode == mode && m_roomLayoutVertical == m_bVertical)
        return;
    m_roomLayoutKnown = true;
    m_roomLayoutMode = mode;
    m_roomLayoutVertical = m_bVertical;
    TLVariant body(TLVariantType_Object);
    body["mode"] = mode;
    body["vertical"] = m_bVertical;
    session->PubRoomMsg(RoomMsg::SyncVideoLayout, 0, 0, RoomMsg::SyncVideoLayout, "", &body);
}

void videoareawidget::onSyncVideoLayout(int mode, bool vertical)
{
    // The mode comes from a room message, so values outside 0 to 4 are dropped before they are
    // recorded.
    if (mode < 0 || mode > 4)
        return;
    // Recorded before the mode is applied, because applying it ends in syncVideoLayout(), which
    // compares with these values.
    m_roomLayoutKnown = true;
    m_roomLayoutMode = mode;
    m_roomLayoutVertical = vertical;
    switch (mode) {
    case 0:
    case 1:
        applyMode(mode == 0 ? VideoAreaLayout::EqualGrid : VideoAreaLayout::MainVideo);
        break;
    case 2:
        onMainVideoLeft();
        break;
    case 3:
        onMainVideoRight();
        break;
    default:
        onVideoInVideo(vertical);
        break;
    }
}

void videoareawidget::OnSyncVideoModeChange(bool on, bool)
{
    // Acts when the mode is switched on; switching it off leaves the open videos as they are.
    if (!on)
        return;
    if (hasBordShell())
        removeDataWidget();
    fullScreenClicked(false);
    // The signal also reaches this area's StopLoopVideo(). Rotation must end before the clearing
    // below, or its next tick would open videos again.
    if (m_main)
        emit m_main->signal_StopLoopVideo();
    ClearVideo();
    // Asks for the rule of any edition, so here the 01 edition can show the start page too.
    setStartPageVisible(startPageRule(true));
}

// ---------------------------------------------------------------------------
// Opening and closing

void videoareawidget::onSyncVideo(int userId, int videoId, bool open)
{
    // A video swapped with the whiteboard is not in the list, and controlVideo() would not find it
    // to close. Undoing the swap first puts its tile back into the grid.
    if (!open && hasBordShell()) {
        const uservideowidget* dv = dataVideoTile();
        if (dv && dv->getUserId() == userId && dv->getVideoId() == videoId)
            removeDataWidget();
    }
    controlVideo(userId, videoId, open, true);
}

void videoareawidget::onControlVideo(int userId, int videoId, bool open)
{
    // The same return to the grid as in onSyncVideo(), for a request that did not come from room
    // synchronisation.
    if (!open && hasBordShell()) {
        const uservideowidget* dv = dataVideoTile();
        if (dv && dv->getUserId() == userId && dv->getVideoId() == videoId)
            removeDataWidget();
    }
    controlVideo(userId, videoId, open, false);
}

void videoareawidget::controlVideo(int userId, int videoId, bool open, bool)
{
    qDebug() << "onControlVideo" << userId << "open" << (open ? "true" : "false");
    if (open) {
        // Nothing was opened, so the layout and the other parts of the window have no change to
        // learn of.
        if (!openVideo(userId, videoId))
            return;
    } else {
        // In a meeting with a fixed profile the creator's own video cannot be closed through this
        // path.
        if (isFixedProfileMeetingType() && !isNotMeetingCreator() && userId == getMyUserId())
            return;
        const int i = listIndex(userId, videoId);
        // A video that is not in the grid is skipped, yet the refresh at the end still runs.
        if (i >= 0)
            closeVideo(m_videoList[i]);
        raise();
        setFocus();
    }
    finishVideoChange(userId, videoId);
}

// The connections are made here once per tile. A tile that comes back from the cache keeps them,
// so reopening must not connect again.
uservideowidget* videoareawidget::newTile()
{
    auto* tile = new uservideowidget(this);
    connect(tile, &uservideowidget::sig_changeMainVideo, this, &videoareawidget::OnChangeMainVideo);
    connect(tile, &uservideowidget::sig_fullScreen, this, &videoareawidget::OnVideoFullScreen);
    connect(tile, &uservideowidget::sig_changeLayout, this, &videoareawidget::addDataWidget);
    dataareawidget* data = m_main ? m_main->getDataAreaWidget() : nullptr;
    if (data)
        connect(tile, &uservideowidget::sig_videoChanged, data, &dataareawidget::changeWbVideo);
    connect(tile, &uservideowidget::sig_reductionBordVideo, this, &videoareawidget::removeDataWidget);
    connect(tile, &uservideowidget::sig_videoToVideo, this, &videoareawidget::videoTovideo);
    connect(tile, &uservideowidget::sig_switchVideo, this, &videoareawidget::switchVideo);
    return tile;
}

bool videoareawidget::openVideo(int userId, int videoId)
{
    SharedRef<CUser> user = getUserById(userId);
    // False tells controlVideo() that nothing changed: the user is unknown or the camera is
    // already being watched.
    if (!user || isCameraWatched(user, videoId))
        return false;
    if (isStreamUser(userId)) {
        SharedRef<CUserEx> placeholder = streamPlaceholder(userId);
        // For streams the flag on the placeholder is an additional guard against a second opening;
        // showEngineVideo() sets it and releaseEngineVideo() clears it.
        if (!placeholder || placeholder->IsVideoOpened())
            return false;
    }
    // The tile leaves the cache here, so OnReleaseWidget() can no longer delete it while it is on
    // show.
    uservideowidget* tile = takeCachedVideo(userId, videoId, false);
    if (!tile)
        tile = newTile();
    const bool own = userId == getMyUserId();
    tile->setUserName(tileName(user, videoId));
    // The ids must be on the tile before showEngineVideo() runs, which reads them from there. A
    // new tile starts with 0 for both.
    tile->setUserId(userId);
    tile->setVideoId(videoId);
    if (own)
        startCameraControl(videoId);
    tile->show();
    if (own)
        BannerMgr::getInstance()->applyBanner(videoId);
    // List and map are filled together: the list gives the order on screen, the map the lookup by
    // user and video.
    m_videoList.append(tile);
    m_videoMap.insert(VideoKey(userId, videoId), tile);
    // The index is the place just appended to: the first video gets 0, the third gets 2.
    tile->setIndex(m_videoList.size() - 1);
    showEngineVideo(tile);
    if (layout() == MeetingLayout::DataOnly)
        changeLayout(1);
    CMeetingSession* session = getMeetingSession();
    // With automatic synchronisation the chairman's opening is passed on, so that the room watches
    // the same video.
    if (session && session->IsAutoSyncVideo() && isChairman(getSelfUser()))
        session->SyncWatchVideo(userId, videoId, true);
    BannerMgr::getInstance()->republishBanner(userId, videoId);
    return true;
}

void videoareawidget::showEngineVideo(uservideowidget* tile)
{
    // Chooses one of three ways to start a video: stream, broadcast, or a participant's camera.
    // releaseEngineVideo() makes the same choice, and the two must stay in step, or a video would
    // be closed by a call that does not match its opening.
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    const int userId = tile->getUserId();
    const int videoId = tile->getVideoId();
    const int window = tile->renderWinId();
    if (isStreamUser(userId)) {
        if (SharedRef<CUserEx> placeholder = streamPlaceholder(userId)) {
            placeholder->SetVideoOpened(true);
            session->ShowVideo(userId, window, videoId, 1);
        }
        if (session->IsAutoSyncVideo() && isChairman(getSelfUser()))
            session->SyncWatchVideo(userId, videoId, true);
    } else if (isBroadcastMeetingType() && isNotMeetingCreator()) {
        // For participants in a broadcast who did not create the meeting. The call names no user
        // or video, just the window to draw into.
        session->ShowBroadcast(window);
    } else {
        session->ShowWatchVideo(userId, videoId, window, 1);
    }
}

void videoareawidget::closeVideo(uservideowidget* tile)
{
    // The menu and the masks belong to this showing of the video and are removed before the tile
    // is parked.
    tile->deleteContextMenu();
    tile->deleteMasks();
    // Has to happen while the tile is still in the list: OnVideoFullScreen() takes listed tiles
    // back into this area, others to the data area.
    if (tile->isFullScreen())
        OnVideoFullScreen(tile);
    m_videoList.removeOne(tile);
    m_videoMap.remove(VideoKey(tile->getUserId(), tile->getVideoId()));
    tile->hide();
    // A tile parked under another parent would be destroyed together with that parent while the
    // cache still pointed to it.
    if (tile->parentWidget() != this)
        tile->setParent(this);
    // Both flags are reset so that a later reopening does not start as main video or in an old
    // moved position.
    tile->setMain(false);
    tile->setMoved(false);
    cacheTile(tile);
    traceOutput(QStringLiteral("videoArea controlVideo::UnwatchVideo,user id: %1.\n").arg(tile->getUserId()));
    // The tile is still alive after caching, and its ids are all that is needed from it here.
    releaseEngineVideo(tile, true);
}

// Ends the engine's drawing into the tile. withSync also tells the room; ClearVideo() passes
// false, so emptying this client's area closes nothing for others.
void videoareawidget::releaseEngineVideo(uservideowidget* tile, bool withSync)
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    const int userId = tile->getUserId();
    const int videoId = tile->getVideoId();
    if (isStreamUser(userId)) {
        if (SharedRef<CUserEx> placeholder = streamPlaceholder(userId)) {
            placeholder->SetVideoOpened(false);
            session->CloseVideo(userId, videoId);
        }
        // A stream's closing is passed on in every sync mode other than 0, a camera's further down
        // only in mode 2.
        if (withSync && session->GetSyncVideoMode() != 0)
            session->SyncWatchVideo(userId, videoId, false);
    } else if (isBroadcastMeetingType() && isNotMeetingCreator()) {
        session->CloseBroadcast();
    } else {
        session->CloseWatchVideo(userId, videoId);
        if (withSync && session->GetSyncVideoMode() == 2)
            session->SyncWatchVideo(userId, videoId, false);
    }
}

void videoareawidget::cacheTile(uservideowidget* tile)
{
    // operator[] creates missing entries on both levels, so a video cached for the first time
    // finds a null slot. The reference lets the test and the assignment share one lookup.
    uservideowidget*& slot = m_videoCache[tile->getUserId()][tile->getVideoId()];
    // A different tile already cached for this video would be lost when the slot is overwritten.
    // It is deleted once control returns to the event loop; the comparison keeps a tile that is
    // cached twice from deleting itself.
    if (slot && slot != tile)
        slot->deleteLater();
    slot = tile;
}

void videoareawidget::finishVideoChange(int userId, int videoId)
{
    // Runs after the list has changed, because the start page rule asks whether it is empty.
    setStartPageVisible(startPageRule(false));
    if (m_main) {
        // This signal also comes back to onPeerUpdate() here, which refreshes the tile's name.
        emit m_main->peerUpdated(userId, videoId, false);
        if (m_main->isDockWidgetVisible()) {
            m_main->OnPopVedioArea(true);
            resizePopUp();
        } else {
            changeLayout(layout());
        }
    }
    relayout();
}

void videoareawidget::resizePopUp()
{
    // Null when the area is not inside a pop-up window; there is then nothing to size.
    PopUpWindow* window = PopUpWindow::findFor(this);
    if (!window)
        return;
    const int margin = window->shadowMargin();
    // The videos get a width of 300; shadow and title bar are added around them. With a margin of
    // 10, a title of 30 and a computed video height of 340, the window becomes 320 wide and 390
    // high.
    window->resize(300 + 2 * margin, getVideoAreaHeight(300) + 2 * margin + window->titleHeight());
}

void videoareawidget::ClearVideo()
{
    // The whiteboard goes back to the data area first: a shell cleared with
    // the tiles would keep it hidden in the cache.
    if (hasBordShell())
        removeDataWidget();
    for (uservideowidget* tile : qAsConst(m_videoList)) {
        const int userId = tile->getUserId();
        const int videoId = tile->getVideoId();
        traceOutput(QStringLiteral("videoArea::clearVideo,user id: %1.\n").arg(userId));
        // Each video is released the way it was opened, so that a stream
        // user's or the broadcast's video can be shown again.
        releaseEngineVideo(tile, false);
        // Leaves full screen while the tile is still listed, as closeVideo() does, so that it
        // comes back to this area.
        if (tile->isFullScreen())
            OnVideoFullScreen(tile);
        tile->hide();
        cacheTile(tile);
        if (m_main)
            emit m_main->peerUpdated(userId, videoId, false);
    }
    // Emptied after the loop: the loop walks this list, and the slots behind peerUpdated look
    // their tile up in the map.
    m_videoList.clear();
    m_videoMap.clear();
    if (m_bPopped)
        resizePopUp();
    else
        changeLayout(layout());
}

void videoareawidget::OnUserOut(int userId)
{
    uservideowidget* tile = nullptr;
    for (uservideowidget* t : qAsConst(m_videoList)) {
        if (t->getUserId() == userId) {
            tile = t;
            break;
        }
    }
    if (!tile)
        return;
    if (CMeetingSession* session = getMeetingSession())
        session->CloseVideo(userId, tile->getVideoId());
    m_videoList.removeOne(tile);
    m_videoMap.remove(VideoKey(userId, tile->getVideoId()));
    tile->hide();
    // The tile stays for a later reopening; OnReleaseWidget() is the way to have it deleted.
    cacheTile(tile);
    if (m_bPopped) {
        resizePopUp();
    } else {
        changeLayout(layout());
        relayout();
    }
}

void videoareawidget::clearVideoAreaWidget()
{
    // Cleared before the tiles go, because an empty list together with a set flag is what lets the
    // start page appear.
    m_bConnected = false;
    // The room's layout is learnt again from the next connection.
    m_roomLayoutKnown = false;
    ClearVideo();
    m_startWidget->hide();
    // The rotation state lives in a shared object and not in this area, so it would otherwise
    // carry over.
    VideoRotation::shared().reset();
}

void videoareawidget::OnReleaseWidget(int userId, int videoId)
{
    // Reaches cached tiles only. A tile on show was taken out of the cache when it opened and is
    // not touched.
    takeCachedVideo(userId, videoId, true);
}

// ---------------------------------------------------------------------------
// Main video and order

void videoareawidget::OnChangeMainVideo(int userId, int videoId)
{
    if (!hasRearrangeRight())
        return;
    // The chosen video may be in the data area. It then takes the main mark from the grid; the
    // search further down does not find it, so the order of the grid stays.
    uservideowidget* dv = dataVideoTile();
    if (dv && dv->getUserId() == userId && dv->getVideoId() == videoId) {
        dv->setMain(true);
        for (uservideowidget* tile : qAsConst(m_videoList))
            tile->setMain(false);
    }
    const int n = m_videoList.size();
    if (n == 0)
        return;
    // With one tile there is no order to change, so the call switches its main mark on or off.
    if (n == 1) {
        m_videoList[0]->setMain(!m_videoList[0]->isMain());
        return;
    }
    // In a sync mode other than 0 the chairman's choice is announced to the room as well.
    CMeetingSession* session = getMeetingSession();
    if (session && isChairman(getSelfUser()) && session->GetSyncVideoMode() != 0)
        session->SetMainVideo(userId, videoId, true);
    const int i = listIndex(userId, videoId);
    // Exchanges two tiles and leaves the rest in place: choosing C in A, B, C gives C, B, A.
    if (i > 0) {
        // The old main tile must lose its mark, or sortVideoWidgets() would find two marked tiles
        // and could undo the swap.
        m_videoList[0]->setMain(false);
        m_videoList[0]->setMoved(false);
        std::swap(m_videoList[0], m_videoList[i]);
        m_videoList[0]->setMain(true);
    } else if (i == 0) {
        for (uservideowidget* tile : qAsConst(m_videoList))
            tile->setMain(tile == m_videoList[0]);
    }
    sortVideoWidgets();
    // With the first tile in full screen the layout waits; OnVideoFullScreen() runs it when the
    // tile comes back.
    if (!m_videoList[0]->isFullScreen())
        relayout();
}

void videoareawidget::switchVideo(uservideowidget* drag, uservideowidget* drop)
{
    if (!hasRearrangeRight())
        return;
    // Both must be in the grid; a tile in the data area gives -1 and nothing is swapped.
    const int i = m_videoList.indexOf(drag);
    const int j = m_videoList.indexOf(drop);
    if (i < 0 || j < 0)
        return;
    std::swap(m_videoList[i], m_videoList[j]);
    // Whichever tile is first after the swap becomes the main one. Dropping C on B in A, B, C
    // gives A, C, B with A as main; dropping C on A gives C, B, A with C as main.
    OnChangeMainVideo(m_videoList[0]->getUserId(), m_videoList[0]->getVideoId());
    relayout();
}

void videoareawidget::OnMainChange(int userId, int videoId, bool)
{
    // Follows a main video chosen elsewhere. Whoever may control the videos keeps their own order.
    if (hasVideoControlRight())
        return;
    const int i = listIndex(userId, videoId);
    if (i < 0)
        return;
    std::swap(m_videoList[0], m_videoList[i]);
    // Just the two swapped tiles changed places, so only they need a new index.
    m_videoList[0]->setIndex(0);
    m_videoList[i]->setIndex(i);
    relayout();
}

void videoareawidget::sortVideoWidgets()
{
    // Brings the marked tile to the front by a swap. With two marks the later one wins: B and C
    // marked in A, B, C gives first B, A, C and then C, A, B.
    for (int i = 0; i < m_videoList.size(); ++i) {
        if (m_videoList[i]->isMain())
            std::swap(m_videoList[0], m_videoList[i]);
    }
    // Renumbers every tile, so callers may swap list entries freely and call this afterwards.
    for (int i = 0; i < m_videoList.size(); ++i)
        m_videoList[i]->setIndex(i);
}

// ---------------------------------------------------------------------------
// Updates

void videoareawidget::refreshTileName(uservideowidget* tile)
{
    SharedRef<CUser> user = getUserById(tile->getUserId());
    // A user who is no longer known leaves the last name on the tile.
    if (!user)
        return;
    tile->setUserName(tileName(user, tile->getVideoId()));
    tile->relayout();
}

void videoareawidget::onPeerUpdate(int userId, int videoId, bool)
{
    // Looks in the map, so the tile shown in the data area is updated as well.
    uservideowidget* tile = getVideoWidget(userId, videoId);
    if (!tile)
        return;
    refreshTileName(tile);
    if (userId == getMyUserId() && getUserById(userId))
        BannerMgr::getInstance()->applyBanner(videoId);
}

void videoareawidget::OnCameraChange(int userId)
{
    // Walks the map and not the list for the same reason, and covers each open camera of the user.
    for (uservideowidget* tile : qAsConst(m_videoMap)) {
        if (tile->getUserId() == userId)
            refreshTileName(tile);
    }
}

void videoareawidget::OnVideoSizeChanged(int userId, int videoId, int width, int height)
{
    if (uservideowidget* tile = getVideoWidget(userId, videoId))
        tile->setVideoSize(width, height);
}

// ---------------------------------------------------------------------------
// Connection, window layout and start page

void videoareawidget::onConnected(QString result, int)
{
    // Any other result text counts as not connected.
    if (result == QLatin1String("NetConnection.Connect.Success")) {
        m_bConnected = true;
        if (layout() == MeetingLayout::VideoOnly && m_videoList.isEmpty() && !isVersionType01())
            m_startWidget->show();
    } else {
        m_bConnected = false;
    }
    if (isVersionType01() && m_videoBtnWidget)
        m_videoBtnWidget->hide();
}

void videoareawidget::OnLayoutChange(int layout)
{
    // Both are hidden first and shown again only where the new layout calls for them.
    m_fullScreenBtn->hide();
    m_startWidget->hide();
    if (layout == MeetingLayout::Integrated) {
        // The small tiles return to their computed places at the next relayout(); this function
        // does not run it.
        clearMovedFlags();
    } else if (layout == MeetingLayout::VideoOnly && parentWidget() != m_popWindow) {
        m_fullScreenBtn->show();
        if (m_videoList.isEmpty() && m_bConnected)
            m_startWidget->show();
    }
}

bool videoareawidget::startPageRule(bool anyEdition) const
{
    // The start page needs a connection, an empty grid, a layout other than the integrated one,
    // and an area that is not in full screen. anyEdition lifts the exclusion of the 01 edition.
    return layout() != MeetingLayout::Integrated && m_videoList.isEmpty() && !m_bFullScreen && m_bConnected
           && (anyEdition || !isVersionType01());
}

void videoareawidget::setStartPageVisible(bool visible)
{
    m_startWidget->setVisible(visible);
    if (visible)
        m_startWidget->raise();
}

// ---------------------------------------------------------------------------
// Whiteboard tile

bool videoareawidget::hasBordShell() const
{
    // Goes by the list, so it tells whether the grid holds a shell now. The class name serves for
    // the test.
    for (const uservideowidget* tile : m_videoList) {
        if (tile->inherits("WhiteBordShellWidget"))
            return true;
    }
    return false;
}

uservideowidget* videoareawidget::getBordShell() const
{
    return m_bordShell;
}

uservideowidget* videoareawidget::getBordNeighbour() const
{
    // The tile directly behind the shell. During addDataWidget() that is the video to hand over. A
    // shell in last place, or none at all (index -1), gives null.
    if (m_bordIndex < 0 || m_bordIndex + 1 >= m_videoList.size())
        return nullptr;
    return m_videoList[m_bordIndex + 1];
}

uservideowidget* videoareawidget::dataVideoTile() const
{
    const dataareawidget* data = m_main ? m_main->getDataAreaWidget() : nullptr;
    uservideowidget* tile = data ? data->getDataVideoWidget() : nullptr;
    // The data area may still name a tile of the grid from an earlier swap.
    return tile && !m_videoList.contains(tile) ? tile : nullptr;
}

void videoareawidget::refreshDataVideo()
{
    if (dataareawidget* data = m_main ? m_main->getDataAreaWidget() : nullptr)
        data->updateDataVideo();
}

void videoareawidget::raiseBordOverlay()
{
    // The overlay is raised while the area is on the second screen, so this has to follow each
    // change of m_screenMode.
    if (m_bordShell)
        m_bordShell->setOverlayRaised(m_screenMode == 1);
}

void videoareawidget::addDataWidget(uservideowidget* tile)
{
    if (!tile)
        return;
    // Only one swap exists at a time. The earlier one is undone before the index below is taken,
    // because that puts a tile back into the list.
    if (hasBordShell())
        removeDataWidget();
    tile->setBordVideo(true);
    m_bordIndex = m_videoList.indexOf(tile);
    if (m_bordIndex < 0)
        return;
    m_bordShell = new WhiteBordShellWidget(this);
    raiseBordOverlay();
    connect(m_bordShell, &uservideowidget::sig_reductionBordVideo, this, &videoareawidget::removeDataWidget);
    // With A, B, C and B chosen, the list becomes A, shell, B, C. The data area takes B, and
    // removing index 2 leaves A, shell, C.
    m_videoList.insert(m_bordIndex, m_bordShell);
    m_bordShell->setIndex(m_bordIndex);
    // The data area takes the tile right after the shell before it leaves
    // the list; the tile stays in the map.
    refreshDataVideo();
    m_videoList.removeAt(m_bordIndex + 1);
    relayout();
    m_bBordRemoved = false;
    if (m_main)
        emit m_main->sig_OnVideoUpdate(tile->getUserId(), tile->getVideoId(), false);
}

void videoareawidget::removeDataWidget()
{
    if (!hasBordShell() || !m_bordShell)
        return;
    WhiteBordShellWidget* shell = m_bordShell;
    // Looked up again, since the grid may have been reordered since the swap.
    m_bordIndex = m_videoList.indexOf(shell);
    // Must be fetched before it is inserted below: dataVideoTile() answers null for a tile that is
    // in the list.
    uservideowidget* dv = dataVideoTile();
    if (dv) {
        dv->setParent(this);
        dv->setBordVideo(false);
        m_videoList.insert(m_bordIndex, dv);
        dv->setIndex(m_bordIndex);
        if (m_main)
            emit m_main->sig_OnVideoUpdate(dv->getUserId(), dv->getVideoId(), false);
    }
    m_dataWidget = shell->dataWidget();
    refreshDataVideo();
    // The returned tile went in before the shell and pushed it one place on: A, B, shell, C loses
    // index 2. With no video to return, the shell is still at m_bordIndex.
    m_videoList.removeAt(dv ? m_bordIndex + 1 : m_bordIndex);
    m_bordIndex = -1;
    relayout();
    m_bBordRemoved = true;
    m_bordShell = nullptr;
    // The shell may be running the menu action that removes it.
    shell->hide();
    shell->deleteLater();
}

void videoareawidget::onChangeWhitebd(bool toMain, int userId, int videoId)
{
    // Each message gets its own timer and its own copy of the values, so several within the second
    // are all carried out. As a child of the area the timer dies with it, and the lambda cannot
    // run on a destroyed area.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer, toMain, userId, videoId] {
        // Deleted later and not at once, because this runs inside the timer's own signal.
        timer->deleteLater();
        applyChangeWhitebd(toMain, userId, videoId);
    });
    timer->start(1000);
}

void videoareawidget::applyChangeWhitebd(bool toMain, int userId, int videoId)
{
    if (toMain) {
        const int i = listIndex(userId, videoId);
        if (i >= 0)
            m_videoList[i]->changeBordVideo();
        return;
    }
    uservideowidget* dv = dataVideoTile();
    if (!dv || dv->isFullScreen())
        return;
    // User id 0 stands for whichever video is in the data area; otherwise both ids must match.
    if (userId != 0 && (dv->getUserId() != userId || dv->getVideoId() != videoId))
        return;
    dv->setBordVideo(false);
    // newTile() connected this signal to removeDataWidget(), which runs before the next line and
    // puts the tile back into the grid, so it can still be used to send the message.
    emit dv->sig_reductionBordVideo();
    dv->sendChangeWhitebdMsg(false, dv->getUserId(), dv->getVideoId());
}

void videoareawidget::videoTovideo(uservideowidget*)
{
}

// ---------------------------------------------------------------------------
// Full screen of the whole area

void videoareawidget::fullScreenClicked(bool on)
{
    // Only in the video-only layout does the area itself change. Leaving still closes the
    // meeting's full-screen bar in the other layouts.
    if (layout() == MeetingLayout::VideoOnly) {
        if (on)
            enterAreaFullScreen();
        else
            leaveAreaFullScreen();
    }
    if (!on && m_main) {
        dockfullwidget* bar = m_main->getFullScreenBar();
        if (bar && !bar->isHidden())
            bar->exitFull(false);
    }
    // The button ends in the state asked for: a checked button whose press
    // leaves full screen would otherwise stay checked and swallow the next.
    m_fullScreenBtn->setChecked(on);
}

void videoareawidget::enterAreaFullScreen()
{
    if (m_bFullScreen || !m_main)
        return;
    // The whiteboard goes back to the data area before the videos move to a window of their own.
    if (hasBordShell())
        removeDataWidget();
    sortVideoWidgets();
    // Asked for while the meeting window is still on screen, as it is hidden two lines further
    // down.
    QScreen* screen = m_main->windowScreen();
    const QRect screenGeometry = screen ? screen->geometry() : QRect();
    m_main->hide();
    setParent(nullptr);
    VideoBtnWidget* buttons = getVideoBtnWidget();
    buttons->setParent(this);
    buttons->setVisible(!isFixedProfileMeetingType());
    // Set before the area gets its new size: the resize runs relayout(), and sharesWindow() must
    // already see full screen.
    m_bFullScreen = true;
    dockfullwidget* bar = m_main->getFullScreenBar();
    // Tied before it shows: tied while shown, the bar is shown again, and a
    // window manager's frame of the bar goes and comes under Qt's feet.
    if (bar)
        bar->keepAbove(m_popWindow);
    m_popWindow->setCentralWidget(this);
    m_popWindow->setGeometry(screenGeometry);
    // Positions inside the window start at 0,0. On a second monitor at, say, 1920,0 the window
    // takes that origin, but the area must not.
    setGeometry(QRect(QPoint(0, 0), screenGeometry.size()));
    m_popWindow->show();
    show();
    // The bar after the window it is tied to, which a window manager then
    // knows already; raised, as no window manager keeps it on top.
    m_main->setVideoFullScreenBar(true);
    if (bar)
        bar->raiseOver();
    m_fullScreenBtn->hide();
    m_startWidget->hide();
    // Without the focus the Escape key would not reach keyPressEvent().
    setFocus();
}

void videoareawidget::leaveAreaFullScreen()
{
    if (!m_bFullScreen || !m_main)
        return;
    m_popWindow->hide();
    m_main->show();
    // Gives the area back without deleting it; a main window otherwise owns its central widget.
    if (m_popWindow->centralWidget() == this)
        m_popWindow->takeCentralWidget();
    setParent(m_main);
    // Cleared before the layout is applied again, which depends on it.
    m_bFullScreen = false;
    m_fullScreenBtn->show();
    m_fullScreenBtn->setToolTip(LngTexts::lng_ixomeeting_fullscreen_tip);
    if (layout() == MeetingLayout::Integrated || !m_videoList.isEmpty())
        m_startWidget->hide();
    m_main->OnLayoutChange(layout());
}

void videoareawidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_bFullScreen) {
        fullScreenClicked(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void videoareawidget::mouseDoubleClickEvent(QMouseEvent*)
{
    if (isVersionType01() || !m_main || m_main->isDockWidgetVisible() || !m_main->isPresentComplete())
        return;
    // On the second screen a double click brings the videos back to the first one and does not
    // switch full screen.
    if (m_screenMode == 1) {
        m_main->onShowVideoToPrimerScreen();
        return;
    }
    fullScreenClicked(!m_bFullScreen);
    // Outside the video-only layout the call above leaves m_bFullScreen false although it checked
    // the button; this sets the button to the real state.
    m_fullScreenBtn->setChecked(m_bFullScreen);
}

void videoareawidget::showFullScreenButton(bool show)
{
    m_fullScreenBtn->setVisible(show);
}

// ---------------------------------------------------------------------------
// One tile full screen

QWidget* videoareawidget::hostWindow() const
{
    // The window to hide while one tile fills the screen: the one on the other screen, else the
    // screen-filling window, else the meeting window.
    if (m_main && m_main->isOnOtherScreen(this))
        return window();
    if (m_bFullScreen && m_popWindow)
        return m_popWindow;
    return m_main;
}

void videoareawidget::OnVideoFullScreen(QWidget* widget)
{
    auto* tile = qobject_cast<uservideowidget*>(widget);
    if (!tile)
        return;
    refreshDataVideo();
    const bool listed = m_videoList.contains(tile);
    QWidget* host = hostWindow();
    // The tile's flag still tells the state being left: set means go back, clear means enter. One
    // slot therefore serves both directions.
    if (tile->isFullScreen()) {
        tile->setListFullScreen(false);
        // The holder goes before the host shows (see the data area's full
        // screen).
        leaveTileFullScreen(tile, listed);
        // While the dock widget is visible the host stays hidden.
        if (host && !(m_main && m_main->isDockWidgetVisible()))
            host->show();
        relayout();
        // Also where the layout found no place for it.
        if (listed)
            tile->show();
        m_fullScreenVideo = nullptr;
    } else {
        if (listed)
            tile->setListFullScreen(true);
        if (host)
            host->hide();
        enterTileFullScreen(tile);
        // Remembered so that exitVideoFullScreen() can end it without knowing the tile.
        m_fullScreenVideo = tile;
    }
}

// A tile never becomes a top-level window itself: going top-level and back
// gives it new native windows, and the X server destroys the old ones'
// children with them, among them the render window the engine was handed
// and goes on drawing into. A window of its own holds the tile instead;
// moving a child between parents keeps its native windows.
QWidget* videoareawidget::tileHolder()
{
    if (!m_tileHolder) {
        // Created once and then only hidden, so later full screens reuse the same window.
        m_tileHolder = new QWidget(nullptr, Qt::Window);
        auto* fill = new QHBoxLayout(m_tileHolder);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    return m_tileHolder;
}

void videoareawidget::enterTileFullScreen(uservideowidget* tile)
{
    QScreen* screen = m_main ? m_main->screenOf(this) : this->screen();
    const QRect screenGeometry = screen ? screen->geometry() : QRect();
    QWidget* holder = tileHolder();
    // The flags before the tile moves in: new flags give the holder a new
    // native window.
    const Qt::WindowFlags flags = windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (holder->windowFlags() != flags)
        holder->setWindowFlags(flags);
    // Has to be read before addWidget() changes the parent. Null means the tile belongs to this
    // area; otherwise this is the place in the data area to return to.
    m_tileHome = tile->parentWidget() == this ? nullptr : tile->parentWidget();
    holder->layout()->addWidget(tile);
    // A change of parent hides a widget, so the tile has to be shown again.
    tile->show();
    holder->setGeometry(screenGeometry);
    m_tileScreen = screen;
    holder->setWindowTitle(QStringLiteral("TalvoClient-%1").arg(getMeetingId()));
    holder->show();
    // Inside another full screen its bar stays reachable over the tile.
    if (dockfullwidget* bar = m_main ? m_main->getFullScreenBar() : nullptr)
        bar->keepAbove(holder);
    holder->activateWindow();
    tile->setFocus();
}

void videoareawidget::leaveTileFullScreen(uservideowidget* tile, bool listed)
{
    // A tile of the data area went back there already, when the data area
    // refreshed its video. A tile of this area is shown once the relayout
    // that follows has given it its place: shown here first, its native
    // windows would take the old place on the X server and then the new one,
    // and Qt would hear of the old place after it asked for the new one.
    if (listed) {
        tile->setParent(this);
        tile->setGeometry(tile->getNormalGeometry());
    } else if (m_tileHolder && tile->parentWidget() == m_tileHolder) {
        // If the earlier parent has gone in the meantime, the tile comes to this area.
        tile->setParent(m_tileHome ? m_tileHome.data() : this);
        tile->show();
    }
    if (m_tileHolder)
        m_tileHolder->hide();
}

void videoareawidget::setVideoFullScreen(int userId, int videoId, bool on)
{
    const int i = listIndex(userId, videoId);
    if (i >= 0) {
        uservideowidget* tile = m_videoList[i];
        if (on && tile->isFullScreen())
            return;
        // Walks a copy, because fullScreen() sets off signals whose slots may change the list.
        const QVector<uservideowidget*> tiles = m_videoList;
        for (uservideowidget* t : tiles) {
            // fullScreen() works as a switch, so only tiles that are in full screen are called.
            // This also ends the requested tile's full screen when on is false.
            if (t->isFullScreen())
                t->fullScreen();
        }
        if (on)
            tile->fullScreen();
        return;
    }
    uservideowidget* dv = dataVideoTile();
    // For the tile in the data area the states are compared first, since a call with equal states
    // would do the opposite.
    if (dv && dv->getUserId() == userId && dv->getVideoId() == videoId && dv->isFullScreen() != on)
        dv->fullScreen();
}

void videoareawidget::exitVideoFullScreen()
{
    if (m_fullScreenVideo)
        m_fullScreenVideo->fullScreen();
}

bool videoareawidget::isTileFullScreenOn(const QScreen* screen) const
{
    // m_tileScreen keeps its last value after full screen ends, so m_fullScreenVideo has to be
    // tested with it.
    return m_fullScreenVideo && screen && m_tileScreen == screen;
}

// ---------------------------------------------------------------------------
// Pop-out window

void videoareawidget::setPopVideoArea(bool popped)
{
    // Stored in every edition, as the layout reads it; the 01 edition keeps its button and start
    // page unchanged.
    m_bPopped = popped;
    if (isVersionType01())
        return;
    m_fullScreenBtn->setVisible(!popped);
    setStartPageVisible(m_videoList.isEmpty() && layout() == MeetingLayout::VideoOnly && !popped);
}

int videoareawidget::getVideoAreaHeight(int width)
{
    return VideoAreaLayout::popOutHeight(width, m_videoList.size(), getVideoRatio());
}

// ---------------------------------------------------------------------------
// Second screen

void videoareawidget::setScreenMode(int mode)
{
    // Mode 1 means the area is on the second screen. The overlay and the layout both depend on the
    // mode, so both are refreshed.
    m_screenMode = mode;
    raiseBordOverlay();
    relayout();
}

void videoareawidget::setOnSubScreen(bool on)
{
    if (on) {
        m_startWidget->hide();
        m_fullScreenBtn->hide();
        // The button must not come back checked after the area filled a screen before the move.
        m_fullScreenBtn->setChecked(false);
        VideoBtnWidget* buttons = getVideoBtnWidget();
        buttons->setParent(this);
        buttons->setVisible(!isFixedProfileMeetingType());
    } else {
        if (!isVersionType01())
            m_fullScreenBtn->show();
        // Turns the former window back into an embedded widget.
        setWindowFlags(Qt::SubWindow);
        if (layout() == MeetingLayout::Integrated || !m_videoList.isEmpty() || !m_bConnected)
            m_startWidget->hide();
    }
    relayout();
}

void videoareawidget::contextMenuEvent(QContextMenuEvent* event)
{
    // With a single screen there is nowhere to move the videos, so no menu appears.
    if (QGuiApplication::screens().size() < 2)
        return;
    // Mode 2 makes the menu offer the way to the second screen; in mode 0 showScreenMenu() would
    // show nothing.
    if (m_screenMode == 0)
        m_screenMode = 2;
    raiseBordOverlay();
    relayout();
    showScreenMenu(event->globalPos());
    event->accept();
}

void videoareawidget::showScreenMenu(const QPoint& globalPos)
{
    if (m_screenMode == 0 || !m_main)
        return;
    // The previous menu stays after it closes, because the pointer is kept, so it is disposed of
    // when the next one is built.
    if (m_screenMenu)
        m_screenMenu->deleteLater();
    m_screenMenu = new QMenu(this);
    if (m_screenMode == 2)
        m_screenMenu->addAction(LngTexts::lng_ixomeeting_tosubscreen, m_main, &IxoMeeting::onShowVideoToSubScreen);
    else
        m_screenMenu->addAction(LngTexts::lng_ixomeeting_primersubscreen, m_main,
                                &IxoMeeting::onShowVideoToPrimerScreen);
    m_screenMenu->exec(globalPos);
}

void videoareawidget::mousePressEvent(QMouseEvent* event)
{
    // On the second screen the area handles the mouse itself; elsewhere the event is passed on to
    // the parent.
    if (m_screenMode == 1)
        event->accept();
    else
        event->ignore();
}

void videoareawidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_screenMode == 1)
        event->accept();
    else
        event->ignore();
}

void videoareawidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_screenMode != 1) {
        event->ignore();
        return;
    }
    // In video in video a release just ends the handling of the small tile; in the other modes it
    // counts as a drop.
    if (m_bVideoInVideo)
        m_dragWidget = nullptr;
    else
        dropOnVideo(event->pos());
    event->accept();
}

void videoareawidget::dropOnVideo(const QPoint& pos)
{
    if (!hasRearrangeRight())
        return;
    m_dropWidget = nullptr;
    // The position and the tiles' geometry are both in the area's coordinates. The first tile in
    // list order that contains the point is taken.
    for (uservideowidget* tile : qAsConst(m_videoList)) {
        if (tile->geometry().contains(pos)) {
            m_dropWidget = tile;
            break;
        }
    }
    if (!m_dropWidget || m_dropWidget == m_dragWidget)
        return;
    // Drag and drop hands the source over through this process-wide pointer. It is set just around
    // the call, so that no stale tile remains for a later drop.
    uservideowidget::setDraggedVideo(m_dragWidget);
    m_dropWidget->applyDrop();
    uservideowidget::setDraggedVideo(nullptr);
    m_dragWidget = nullptr;
    m_dropWidget = nullptr;
}

// ---------------------------------------------------------------------------
// Video rotation

void videoareawidget::StartLoopVideo(int seconds, int count)
{
    // Stored first, because the first step runs at once and reads it. Further steps follow every
    // given number of seconds: 10 starts a timer of 10000 ms.
    m_loopCount = count;
    OnLoopVideo();
    m_loopTimer.start(seconds * 1000);
}

void videoareawidget::StopLoopVideo()
{
    // The videos of the last step stay open; only the changing stops.
    m_loopTimer.stop();
    m_loopCount = 0;
}

void videoareawidget::OnLoopVideo()
{
    const int n = getUserIdCount();
    // Closes the previous step's videos first. openVideo() refuses a camera that is still watched,
    // so a video due again would otherwise not be opened.
    ClearVideo();
    const VideoRotation::Videos videos = VideoRotation::shared().step(n, m_loopCount, [](int index) {
        VideoRotation::User entry;
        SharedRef<CUser> user = getUserByIndex(index);
        // Users without video and observers come back without being marked usable, yet they still
        // count in n, so the indexes keep matching getUserByIndex().
        if (!user || !user->HasVideo() || user->GetRole() == UserRole::Observer)
            return entry;
        entry.usable = true;
        entry.id = user->GetUserId();
        entry.multiCamera = getMultiCameraEnable(user);
        entry.cameraCount = getCameraCount(user);
        // Holds its own reference to the user, so the check works for as long as the entry exists.
        entry.cameraEnabled = [user](int camera) { return isCameraEnabled(user, unsigned(camera)); };
        return entry;
    });
    // Uses the same path as a single request, so names, engine calls and layout follow; a video
    // that cannot be opened is passed over.
    for (const auto& video : videos)
        controlVideo(video.first, video.second, true, false);
}
