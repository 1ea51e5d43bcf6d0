/*
 * Shows one user's video in a tile and turns pointer, menu and drag input into signals, session
 * calls and room messages. relayout places the children, sends the render size to the session and
 * moves the masks, so index, size and full-screen changes all end there. What a gesture does
 * depends on the layout, on whether the area is in video-in-video mode and on the user's rights.
 * g_dragVideo is shared by the tiles: a drag sets it, and the drop reads it to choose between
 * swapping tiles and swapping with the whiteboard.
 */
#include "uservideowidget.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDrag>
#include <QHoverEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "DragResize.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/UiUtilities.h"
#include "gui/BubbleWidget.h"
#include "gui/D3DWidget.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/dataareawidget.h"
#include "tlui/tlbutton.h"
#include "video/Border.h"
#include "video/bannerDialog.h"
#include "video/SnapshotFile.h"
#include "video/VideoTooolBar.h"
#include "video/usermaskwidget.h"
#include "video/videoareawidget.h"

namespace {

// The tile being dragged, or null. It is not owned: the destructor resets it, since a tile deleted
// in mid-drag would otherwise leave a dangling pointer for the drop.
uservideowidget* g_dragVideo = nullptr;

const char kDragText[] = "changeDataVideo";

int mainLayout()
{
    IxoMeeting* main = getMainWindow();
    return main ? main->getLayout() : MeetingLayout::VideoOnly;
}

bool integratedOnPrimaryScreen()
{
    IxoMeeting* main = getMainWindow();
    return main && main->isIntegratedOnPrimaryScreen();
}

dataareawidget* dataArea()
{
    IxoMeeting* main = getMainWindow();
    return main ? main->getDataAreaWidget() : nullptr;
}

bool insideDataArea(const QWidget* widget)
{
    const dataareawidget* data = dataArea();
    // isAncestorOf does not count the widget itself, hence the separate comparison with the data
    // area.
    return widget && data && (widget == data || data->isAncestorOf(widget));
}

// The data area shows a video tile in the whiteboard's place.
bool dataAreaShowsTile()
{
    const dataareawidget* data = dataArea();
    const uservideowidget* tile = data ? data->getDataVideoWidget() : nullptr;
    // Having a data video tile is not enough: it must also sit inside the data area now. data
    // needs no test of its own, since tile is null without it.
    return tile && data->isAncestorOf(tile);
}

void refreshDataVideo()
{
    if (dataareawidget* data = dataArea())
        data->updateDataVideo();
}

// The SIGNAL and SLOT strings are matched at run time: a misspelt or renamed slot still compiles,
// and its menu entry then does nothing. A slot that takes no argument simply drops the checked
// state.
QAction* addMenuAction(QMenu* menu, const QString& text, QObject* receiver, const char* member)
{
    QAction* action = menu->addAction(text);
    QObject::connect(action, SIGNAL(triggered(bool)), receiver, member);
    return action;
}

QAction* addCheckable(QMenu* menu, const QString& text, bool checked, QObject* receiver, const char* member)
{
    QAction* action = addMenuAction(menu, text, receiver, member);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

uservideowidget* uservideowidget::draggedVideo()
{
    return g_dragVideo;
}

void uservideowidget::setDraggedVideo(uservideowidget* tile)
{
    g_dragVideo = tile;
}

uservideowidget::uservideowidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::transparent))
    , m_nameLabel(new QLabel(this))
    , m_loadingLabel(new QLabel(QStringLiteral("loading..."), this))
    , m_renderWidget(new D3DWidget(this, true))
    , m_closeBtn(nullptr)
    , m_directionBtn(new QPushButton(this))
    , m_hideTimer(new QTimer(this))
    , m_cameraBar(nullptr)
{
    // Names come from other users: never read as markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setStyleSheet(QStringLiteral("color:red;background-color: rgb(50,50,50);"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->hide();
    m_loadingLabel->setStyleSheet(QStringLiteral(
        "color:rgb(169,178,184);background-color: rgba(50,50,50,0); font:14px; font-weight:bold;"));
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    m_loadingLabel->hide();
    m_renderWidget->setStyleSheet(QStringLiteral("background-color: rgb(0,0,0);"));
    m_renderWidget->hide();

    const QPixmap closePicture = Utilities::ScaledPixmap(QStringLiteral("#btn_VideoClose_icon_02"));
    m_closeBtn = new TLButton(this, Utilities::PictureButtonStyle(closePicture, closePicture, closePicture));
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setToolTip(LngTexts::lng_userlist_closevideo);
    m_closeBtn->hide();

    m_directionBtn->setCheckable(true);
    m_directionBtn->setStyleSheet(QStringLiteral("border:none;"));
    m_directionBtn->hide();
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(600);
    // relayout uses the camera bar and the border without a null check, so both must exist before
    // anything calls it.
    m_cameraBar = new VideoTooolBar(this);
    m_cameraBar->hide();
    m_border = new Border(this);

    m_rateTimer = startTimer(3000, Qt::CoarseTimer);
    setAttribute(Qt::WA_Hover);
    setAcceptDrops(true);
    setMinimumSize(120, 90);
    connect(m_closeBtn, &TLButton::clicked, this, qOverload<bool>(&uservideowidget::closeVideoClick));
    connect(m_hideTimer, &QTimer::timeout, this, &uservideowidget::hideTimeout);
    connect(m_cameraBar, &VideoTooolBar::btnAction, this, &uservideowidget::onCameraAction);
    // The connection is made once, to the area the tile is created in; with another kind of parent
    // the button stays unconnected.
    if (auto* area = qobject_cast<videoareawidget*>(parent))
        connect(m_directionBtn, &QPushButton::clicked, area, &videoareawidget::HorizToVert);
    // Later raises win: the camera bar ends on top, followed by the close button, the name and the
    // border lines.
    m_border->raiseLines();
    m_nameLabel->raise();
    m_closeBtn->raise();
    m_cameraBar->raise();
}

uservideowidget::~uservideowidget()
{
    if (g_dragVideo == this)
        g_dragVideo = nullptr;
    delete m_border;
}

// ---------------------------------------------------------------------------
// State and layout

videoareawidget* uservideowidget::area() const
{
    return qobject_cast<videoareawidget*>(parentWidget());
}

bool uservideowidget::isInDataArea() const
{
    return insideDataArea(this);
}

bool uservideowidget::isOwnVideo() const
{
    // Without the test for 0, a tile with no user would count as the own one whenever getMyUserId
    // returns 0.
    return m_userId != 0 && m_userId == getMyUserId();
}

int uservideowidget::renderMargin() const
{
    // The condition groups as full screen or version type 01, then 0 or 2. paintEvent and relayout
    // both use the result, so the painted frame and the render widget match.
    return m_bFullScreen || isVersionType01() ? 0 : 2;
}

void uservideowidget::setIndex(int index)
{
    m_index = index;
    relayout();
}

void uservideowidget::setUserName(const QString& name)
{
    m_userName = name;
    updateNameLabel();
}

void uservideowidget::setVideoSize(int width, int height)
{
    m_videoWidth = width;
    m_videoHeight = height;
    m_renderWidget->show();
    relayout();
}

QWidget* uservideowidget::renderWidget() const
{
    return m_renderWidget;
}

int uservideowidget::renderWinId() const
{
    return static_cast<int>(m_renderWidget->winId());
}

void uservideowidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    relayout();
}

void uservideowidget::relayout()
{
    const int W = width();
    const int H = height();
    const int m = renderMargin();
    const int renderW = W - 2 * m;
    // A 320 by 240 tile with a margin of 2 gives a render area of 316 by 236, and the session is
    // told that size, not the tile's.
    const int renderH = H - 2 * m;
    m_renderWidget->setGeometry(m, m, renderW, renderH);
    m_loadingLabel->setGeometry(m, m + (renderH - scaledPixels(30)) / 2, renderW, scaledPixels(30));
    m_nameLabel->setGeometry(10, H - scaledPixels(30), m_nameLabel->width(), scaledPixels(20));
    updateDirectionButton();
    m_cameraBar->setGeometry(std::max(0, W - scaledPixels(130)), H - scaledPixels(30), scaledPixels(120), scaledPixels(20));
    placeCloseButton();
    if (CMeetingSession* session = getMeetingSession())
        session->SetVideoRenderSize(m_userId, renderW, renderH, isOwnVideo(), 0);
    // Masks are children with pixel geometry; without this they would stay where they were and
    // cover another part of the picture.
    for (usermaskwidget* mask : qAsConst(m_masks))
        mask->placeByPercent();
    m_border->updateGeometry();
}

void uservideowidget::updateDirectionButton()
{
    videoareawidget* a = area();
    // Only the tile with index 1 carries the button, and only in video-in-video mode outside the
    // integrated primary-screen layout. The test runs on each relayout, so the button goes away
    // once this no longer holds.
    if (m_index != 1 || !a || !a->isVideoInVideo() || integratedOnPrimaryScreen()) {
        m_directionBtn->hide();
        return;
    }
    const int side = scaledPixels(20);
    const bool vertical = a->isVertical();
    // Centred on the top edge when vertical, on the left edge otherwise: with a side of 20, a tile
    // 320 wide puts it at x 150.
    if (vertical)
        m_directionBtn->setGeometry((width() - side) / 2, 0, side, side);
    else
        m_directionBtn->setGeometry(0, (height() - side) / 2, side, side);
    m_directionBtn->setChecked(!vertical);
    const QPixmap icon = Utilities::ScaledPixmap(vertical ? QStringLiteral("#video_vertical_slide")
                                                          : QStringLiteral("#video_horizon_slide"));
    m_directionBtn->setIcon(icon);
    m_directionBtn->setIconSize(icon.size());
    m_directionBtn->show();
    m_directionBtn->raise();
}

QString uservideowidget::nameLabelText() const
{
    const QFontMetrics metrics(m_nameLabel->font());
    QString text = m_userName;
    if (metrics.horizontalAdvance(text) > 40)
        text = metrics.elidedText(text, Qt::ElideMiddle, scaledPixels(250));
    // The rate is added after the name is shortened, so eliding a long name does not cut it off.
    if (!m_rateText.isEmpty())
        text += QLatin1Char(' ') + m_rateText;
    return text;
}

void uservideowidget::updateNameLabel()
{
    if (isVersionType01())
        return;
    if (m_userName.isEmpty() && m_rateText.isEmpty()) {
        m_nameLabel->hide();
        return;
    }
    const QString text = nameLabelText();
    const int textWidth = QFontMetrics(m_nameLabel->font()).horizontalAdvance(text);
    m_nameLabel->setText(text);
    m_nameLabel->setGeometry(10, height() - scaledPixels(30), std::max(scaledPixels(40), textWidth), scaledPixels(20));
    m_nameLabel->show();
    m_nameLabel->raise();
}

void uservideowidget::refreshRate()
{
    if (m_userId == 0)
        return;
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    const int kbps = isOwnVideo() ? session->GetLocalVideoBitrate(m_videoId)
                                  : session->GetVideoBitrate(m_userId, m_videoId);
    // A rate of 0 removes the text, so the label then shows the bare name; 350 shows as 350kbps.
    m_rateText = kbps != 0 ? QStringLiteral("%1kbps").arg(kbps) : QString();
    updateNameLabel();
}

void uservideowidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_rateTimer)
        refreshRate();
    else
        TLWidget::timerEvent(event);
}

void uservideowidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(47, 54, 67));
    const int m = renderMargin();
    painter.fillRect(rect().adjusted(m, m, -m, -m), Qt::black);
    if (m_bManualSync) {
        painter.setPen(QPen(QColor(255, 255, 102), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The pen is 3 wide and centred on the line, so the rectangle is pulled in to keep it
        // inside: for a tile 320 wide the line runs from 1 to 318 and the pen covers 0 to 319.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

// ---------------------------------------------------------------------------
// Hover, mouse and keys

void uservideowidget::enterEvent(QEvent* event)
{
    TLWidget::enterEvent(event);
    SharedRef<CUser> user = getUserById(m_userId);
    if (!user)
        return;
    const bool own = isOwnVideo();
    // The bar needs getHasVideoControl in both cases; getAllowVideoControl is asked only for
    // another user's tile, not for the own one.
    if (getHasVideoControl(user) && (own || getAllowVideoControl(user))) {
        m_cameraBar->show();
        m_cameraBar->raise();
    }
    if (getSelfUser()) {
        const bool hideClose = !videoareawidget::hasVideoControlRight() || m_bFullScreen
                               || isFixedProfileMeetingType() || isVersionType01();
        if (!hideClose)
            placeCloseButton();
        m_closeBtn->setVisible(!hideClose);
        if (!hideClose)
            m_closeBtn->raise();
    }
    // Coming back within the 600 milliseconds after a leave cancels the pending hide.
    m_hideTimer->stop();
}

void uservideowidget::placeCloseButton()
{
    // A tile can reach past the area or the window (its minimum size wider
    // than its place, a small tile dragged to the edge): the button goes
    // where the tile's corner shows rather than where its rectangle ends.
    QRect shown = rect();
    // Each step cuts the tile by one ancestor's rectangle in tile coordinates, up to and including
    // the window. A tile 120 wide at x 0 in an area 100 wide leaves 100, so with a size of 18 the
    // button goes to x 82 instead of 102.
    for (QWidget* outer = parentWidget(); outer; outer = outer->isWindow() ? nullptr : outer->parentWidget())
        shown &= QRect(mapFrom(outer, QPoint(0, 0)), outer->size());
    if (shown.isEmpty())
        shown = rect();
    const int size = scaledPixels(18);
    m_closeBtn->setGeometry(shown.x() + shown.width() - size, shown.y(), size, size);
}

void uservideowidget::leaveEvent(QEvent* event)
{
    TLWidget::leaveEvent(event);
    m_hideTimer->start();
}

void uservideowidget::hideTimeout()
{
    if (m_closeBtn->isVisible())
        m_closeBtn->hide();
    if (m_cameraBar->isVisible())
        m_cameraBar->hide();
}

bool uservideowidget::takesResizeZones() const
{
    const videoareawidget* a = area();
    // No zone is picked while a button is down, so m_resizeEdge keeps the edge from before the
    // press for the whole drag. The main tile is left out because mouseMoveEvent does not move it
    // in this mode.
    return !integratedOnPrimaryScreen() && a && a->isVideoInVideo() && !m_bMain
           && QApplication::mouseButtons() == Qt::NoButton;
}

bool uservideowidget::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        if (takesResizeZones()) {
            m_resizeEdge = DragResize::zoneAt(static_cast<QHoverEvent*>(e)->pos(), size());
            setCursor(DragResize::cursorFor(m_resizeEdge));
        }
        break;
    case QEvent::HoverLeave:
        if (takesResizeZones()) {
            m_resizeEdge = DragResize::Inside;
            setCursor(Qt::ArrowCursor);
        }
        break;
    default:
        break;
    }
    return TLWidget::event(e);
}

void uservideowidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
        m_pressGlobalPos = event->globalPos();
        m_pressPos = pos();
        m_pressSize = size();
        usermaskwidget* mask = m_masks.value(m_curMaskId);
        // onAddWidget sets the cross cursor and makes a hidden mask; this press puts the mask at
        // the pointer and ends that mode. A mask that is already visible is left alone.
        if (cursor().shape() == Qt::CrossCursor && mask && !mask->isVisible()) {
            mask->placeAt(event->pos());
            setCursor(Qt::ArrowCursor);
        }
    }
    if (videoareawidget* a = area())
        a->setDragWidget(this);
}

void uservideowidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_bPressed)
        return;
    videoareawidget* a = area();
    const bool videoInVideo = a && a->isVideoInVideo();
    if (a && a->getScreenMode() == 1 && !videoInVideo)
        return;
    if (!videoInVideo || integratedOnPrimaryScreen()) {
        // manhattanLength adds both distances: with a threshold of 10, a move of 6 right and 4
        // down starts the drag, and a shorter one does not.
        if ((event->globalPos() - m_pressGlobalPos).manhattanLength() >= QApplication::startDragDistance())
            startDrag();
        return;
    }
    if (m_bMain)
        return;
    m_bMoved = true;
    // a is not null here, since videoInVideo is true only with an area.
    const QPoint cursor = a->mapFromGlobal(event->globalPos());
    setGeometry(DragResize::dragged(geometry(), m_resizeEdge, cursor, minimumSize(), m_pressPos,
                                    event->globalPos() - m_pressGlobalPos));
    raise();
}

void uservideowidget::startDrag()
{
    // exec runs its own event loop and the drag takes the mouse release, so the press state is
    // cleared before it starts.
    m_bPressed = false;
    emit sig_videoChanged(this);
    m_dragSource = this;
    g_dragVideo = this;
    auto* mime = new QMimeData;
    mime->setText(QLatin1String(kDragText));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data, and Qt deletes the drag itself after use.
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void uservideowidget::mouseReleaseEvent(QMouseEvent* event)
{
    g_dragVideo = nullptr;
    m_bPressed = false;
    m_resizeEdge = DragResize::Inside;
    setCursor(Qt::ArrowCursor);
    // On the second screen the area drops the pressed tile itself.
    const videoareawidget* a = area();
    if (a && a->getScreenMode() == 1)
        event->ignore();
}

void uservideowidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !videoareawidget::hasRearrangeRight())
        return;
    refreshDataVideo();
    fullScreen();
}

void uservideowidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_bFullScreen) {
        fullScreen();
        return;
    }
    TLWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Drag and drop between tiles

void uservideowidget::dragEnterEvent(QDragEnterEvent* event)
{
    const int layout = mainLayout();
    videoareawidget* a = area();
    if (layout == MeetingLayout::DataOnly || (a && a->isVideoInVideo() && layout != MeetingLayout::Integrated)) {
        event->ignore();
        return;
    }
    // For a drag that starts in the data area, no tile counts as the dragged one; applyDrop then
    // falls back to the tile under the pointer.
    if (insideDataArea(qobject_cast<QWidget*>(event->source())))
        g_dragVideo = nullptr;
    const QMimeData* mime = event->mimeData();
    // A whiteboard drag carries its mark in the custom change format. Only a tile standing in the
    // data area accepts it, and m_bBordDrop tells applyDrop to undo the swap.
    if (mime->data(QStringLiteral("change")) == "bordTovideo") {
        if (isInDataArea()) {
            m_bBordDrop = true;
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
        return;
    }
    // A drag begins over its own source, so that first enter is refused. Clearing m_dragSource
    // makes the refusal happen once per drag.
    if (m_dragSource == this) {
        m_dragSource = nullptr;
        event->ignore();
        return;
    }
    if (mime->text() == QLatin1String(kDragText))
        event->acceptProposedAction();
    else
        event->ignore();
}

void uservideowidget::dropEvent(QDropEvent* event)
{
    videoareawidget* a = area();
    if (!videoareawidget::hasRearrangeRight()
        || (a && a->isVideoInVideo() && mainLayout() != MeetingLayout::Integrated)) {
        event->ignore();
        return;
    }
    applyDrop();
    event->acceptProposedAction();
}

void uservideowidget::applyDrop()
{
    uservideowidget* other = g_dragVideo;
    const bool foreign = other && other->parentWidget() != parentWidget();
    // Three outcomes: outside Integrated, or between tiles with the same parent, the two tiles
    // swap; a whiteboard drag undoes the board swap; otherwise a tile takes the board's place.
    // With no dragged tile, the first outcome does nothing outside Integrated, while the last one
    // uses this tile.
    if (mainLayout() != MeetingLayout::Integrated || (other && !foreign)) {
        if (other)
            emit sig_switchVideo(other, this);
    } else if (m_bBordDrop) {
        m_bBordDrop = false;
        reductionBordVideo();
    } else {
        uservideowidget* tile = other && !other->isInDataArea() ? other : this;
        tile->changeBordVideo();
    }
    // Cleared last because changeBordVideo still reads it.
    g_dragVideo = nullptr;
}

// ---------------------------------------------------------------------------
// Context menu and its actions

void uservideowidget::contextMenuEvent(QContextMenuEvent* event)
{
    showContextMenu(event->globalPos());
    event->accept();
}

void uservideowidget::showContextMenu(const QPoint& globalPos)
{
    // popup returns at once, so the menu must outlive this call; m_menu keeps it until the next
    // build or until the tile is closed.
    if (QMenu* menu = buildContextMenu())
        menu->popup(globalPos);
}

QMenu* uservideowidget::buildContextMenu()
{
    if (isVersionType01())
        return nullptr;
    deleteContextMenu();
    QMenu* menu = newContextMenu();
    const int layout = mainLayout();
    const bool rearrange = videoareawidget::hasRearrangeRight();
    const bool videoControl = videoareawidget::hasVideoControlRight();
    SharedRef<CUser> self = getSelfUser();
    videoareawidget* a = area();
    const dataareawidget* data = dataArea();
    const bool inOpenArea = (a && !a->isFullScreen()) || (isInDataArea() && data && !data->isFullScreen());
    // The board-swap entry and the main-video entry exclude each other. In an open area under
    // Integrated, a user without the rearrange right gets neither.
    if (layout == MeetingLayout::Integrated && inOpenArea) {
        if (rearrange) {
            if (m_bBordVideo)
                addCheckable(menu, LngTexts::lng_videowidget_reduction, true, this, SLOT(reductionBordVideo()));
            else
                addCheckable(menu, LngTexts::lng_videowidget_mainvideo, false, this, SLOT(changeBordVideo()));
        }
    } else if (!(m_bListFullScreen && dataAreaShowsTile() && layout == MeetingLayout::Integrated) && videoControl) {
        addCheckable(menu, LngTexts::lng_videowidget_mainvideo, m_bMain, this, SLOT(changeMainVideo()));
    }
    CMeetingSession* session = getMeetingSession();
    if (session && session->GetSyncVideoMode() == 2 && isChairman(self)) {
        addCheckable(menu, LngTexts::lng_videowidget_manualsync, m_bManualSync, this, SLOT(manualSyncVideo()));
        if (isOnDais())
            addMenuAction(menu, LngTexts::lng_videowidget_offdesk, this, SLOT(offDias()));
        else
            addMenuAction(menu, LngTexts::lng_videowidget_ondesk, this, SLOT(onDias()));
    }
    if (videoControl) {
        addMenuAction(menu, m_bFullScreen ? LngTexts::lng_videowidget_primescreen : LngTexts::lng_videowidget_fullscreen,
                  this, SLOT(fullScreen()));
    }
    if (isOwnVideo() && getHasVideoControl(self)) {
        addCheckable(menu, LngTexts::lng_videowidget_cameracontrol, getAllowVideoControl(self), this,
                     SLOT(allowVideoControl()));
    }
    if (videoControl)
        addMenuAction(menu, LngTexts::lng_videowidget_closevideo, this, SLOT(closeVideoClick(bool)));
    if (isChairman(self) || isOwnVideo())
        addMenuAction(menu, LngTexts::lng_banner_banner, this, SLOT(changeOtherUserBanner(bool)));
    addMenuAction(menu, LngTexts::lng_videowidget_snapshot, this, SLOT(takeSnapshot()));
    return menu;
}

QMenu* uservideowidget::newContextMenu()
{
    m_menu = new QMenu(this);
    return m_menu;
}

void uservideowidget::deleteContextMenu()
{
    // The menu may be running the very action that closes the tile.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = nullptr;
}

void uservideowidget::closeVideoClick(bool)
{
    closeVideoClick();
}

void uservideowidget::closeVideoClick()
{
    if (inherits("WhiteBordShellWidget") || !videoareawidget::hasVideoControlRight())
        return;
    IxoMeeting* main = getMainWindow();
    // A full-screen tile signals the change out of full screen before the close request goes out.
    // With the dock widget visible that signal is skipped.
    if (m_bFullScreen && !(main && main->isDockWidgetVisible()))
        emit sig_fullScreen(this);
    deleteContextMenu();
    if (main)
        emit main->signal_controlVideo(m_userId, m_videoId, false);
}

void uservideowidget::changeOtherUserBanner(bool)
{
    changeOtherUserBanner();
}

void uservideowidget::changeOtherUserBanner()
{
    // A window of its own that deletes itself when it is done.
    auto* dialog = new bannerDialog(uint(m_userId), m_videoId, nullptr);
    dialog->show();
}

void uservideowidget::changeMainVideo()
{
    emit sig_changeMainVideo(m_userId, m_videoId);
}

void uservideowidget::manualSyncVideo()
{
    // This is a toggle, so onDias and offDias test the flag before calling it. The state is
    // flipped first because the session, the repaint and the signals use the new value.
    m_bManualSync = !m_bManualSync;
    if (CMeetingSession* session = getMeetingSession())
        session->SyncWatchVideo(m_userId, m_videoId, m_bManualSync);
    update();
    if (videoareawidget* a = area())
        emit a->sig_manualSyncChange(m_userId, m_videoId, m_bManualSync);
    if (IxoMeeting* main = getMainWindow())
        emit main->sig_OnVideoUpdate(m_userId, m_videoId, false);
}

bool uservideowidget::isOnDais() const
{
    // Both parts are required: with audio status 1 alone, or manual sync alone, the menu still
    // offers the on-desk entry.
    return getAudioStatus(getUserById(m_userId)) == 1 && m_bManualSync;
}

void uservideowidget::onDias()
{
    if (videoareawidget* a = area())
        emit a->sig_onDais(m_userId, m_videoId, true);
    if (!m_bManualSync)
        manualSyncVideo();
    // Integrated puts the tile in the whiteboard's place, while other layouts ask for it to become
    // the main video.
    if (mainLayout() == MeetingLayout::Integrated) {
        if (!m_bBordVideo)
            changeBordVideo();
    } else if (!m_bMain) {
        emit sig_changeMainVideo(m_userId, m_videoId);
    }
}

void uservideowidget::offDias()
{
    if (videoareawidget* a = area())
        emit a->sig_onDais(m_userId, m_videoId, false);
    if (m_bManualSync)
        manualSyncVideo();
}

void uservideowidget::fullScreen()
{
    if (inherits("WhiteBordShellWidget"))
        return;
    // Saved only on the way in; on the way out geometry() is the full-screen one.
    if (!m_bFullScreen)
        m_normalGeometry = geometry();
    // The area reads the state before the toggle.
    emit sig_fullScreen(this);
    SharedRef<CUser> self = getSelfUser();
    CMeetingSession* session = getMeetingSession();
    // Only a chairman publishes, and only with a layout mode or with this tile synced by hand in
    // sync mode 2.
    if (session && isChairman(self)
        && (session->HasLayoutMode() || (m_bManualSync && session->GetSyncVideoMode() == 2))) {
        TLVariant body(TLVariantType_Object);
        body["userId"] = m_userId;
        body["index"] = m_videoId;
        // The flag is not flipped yet, so its negation is the state being entered.
        body["fullScreen"] = !m_bFullScreen;
        session->PubRoomMsg(RoomMsg::VideoFullScreen, 0, 0, RoomMsg::VideoFullScreen, "", &body);
    }
    m_bFullScreen = !m_bFullScreen;
    // Evaluated after the flip: with a session in any sync mode but 0, a user who is not chairman
    // loses the close button on entering full screen and gets it back on leaving.
    const bool hideClose =
        !isChairman(self) && session && session->GetSyncVideoMode() != 0 && m_bFullScreen;
    if (!isVersionType01()) {
        m_closeBtn->setVisible(!hideClose);
        if (!hideClose)
            m_closeBtn->raise();
    }
    // Needed after the flip, since the margin can change between 2 and 0 with it.
    relayout();
    if (IxoMeeting* main = getMainWindow())
        emit main->sig_OnVideoUpdate(m_userId, m_videoId, false);
}

void uservideowidget::allowVideoControl()
{
    SharedRef<CUser> self = getSelfUser();
    CMeetingSession* session = getMeetingSession();
    if (!self || !session)
        return;
    TLVariant change(TLVariantType_Object);
    // Sends the opposite of the present property. Nothing is kept in the tile; the menu reads the
    // property again at its next build.
    change[UserProp::AllowVideoControl] = !getAllowVideoControl(self);
    session->SetUserProperty(change, getMyUserId());
}

void uservideowidget::activateVideo()
{
    const dataareawidget* data = dataArea();
    videoareawidget* a = area();
    // The same tests as in buildContextMenu decide here, so this does what the menu's board-swap
    // or main-video entry would do; change both together.
    const bool inOpenArea = (a && !a->isFullScreen()) || (isInDataArea() && data && !data->isFullScreen());
    if (mainLayout() == MeetingLayout::Integrated && inOpenArea) {
        if (!videoareawidget::hasRearrangeRight())
            return;
        if (m_bBordVideo)
            reductionBordVideo();
        else
            changeBordVideo();
        return;
    }
    if ((m_bListFullScreen && dataAreaShowsTile() && mainLayout() == MeetingLayout::Integrated)
        || !videoareawidget::hasVideoControlRight())
        return;
    emit sig_changeMainVideo(m_userId, m_videoId);
}

// ---------------------------------------------------------------------------
// Whiteboard swap

void uservideowidget::changeBordVideo()
{
    const dataareawidget* data = dataArea();
    const QWidget* current = data ? data->getCurrentWidget() : nullptr;
    // Without a shown board widget there is nothing to swap with. isHidden tests the widget's own
    // state, so a hidden ancestor does not count.
    if (!current || current->isHidden())
        return;
    m_bBordVideo = true;
    uservideowidget* tile = this;
    if (g_dragVideo && !g_dragVideo->isInDataArea())
        tile = g_dragVideo;
    emit sig_changeLayout(tile);
    emit sig_changeMainVideo(m_userId, m_videoId);
    sendChangeWhitebdMsg(true, m_userId, m_videoId);
}

void uservideowidget::reductionBordVideo()
{
    if (m_bFullScreen)
        return;
    m_bBordVideo = false;
    emit sig_reductionBordVideo();
    sendChangeWhitebdMsg(false, m_userId, m_videoId);
}

void uservideowidget::sendChangeWhitebdMsg(bool toMain, int userId, int videoId)
{
    CMeetingSession* session = getMeetingSession();
    if (!session || !isChairman(getSelfUser()))
        return;
    const int mode = session->GetSyncVideoMode();
    // The message goes out in two cases: sync mode 1 with a layout mode, or sync mode 2 with this
    // tile synced by hand. In mode 2 without manual sync, no message is sent.
    if (!((mode == 1 && session->HasLayoutMode()) || (m_bManualSync && mode == 2)))
        return;
    TLVariant body(TLVariantType_Object);
    body["userId"] = userId;
    body["vid"] = videoId;
    body["toMain"] = toMain;
    session->PubRoomMsg(RoomMsg::ChangeWhitebd, 0, 0, RoomMsg::ChangeWhitebd, "", &body);
}

void uservideowidget::switchBordVideo()
{
    if (!videoareawidget::hasRearrangeRight() || !g_dragVideo)
        return;
    videoareawidget* a = g_dragVideo->area();
    if (a && a->hasBordShell())
        emit sig_switchVideo(g_dragVideo, a->getBordShell());
}

// ---------------------------------------------------------------------------
// Camera, snapshot and masks

void uservideowidget::onCameraAction(int action)
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    // The own camera is moved directly; for another user the request travels as a room message
    // with that user's id, where the room-wide messages above pass 0.
    if (isOwnVideo()) {
        session->MoveCamera(m_videoId, action);
        return;
    }
    TLVariant body(TLVariantType_Object);
    body["index"] = m_videoId;
    body["type"] = action;
    session->PubRoomMsg(RoomMsg::MoveCamera, m_userId, m_userId, RoomMsg::MoveCamera, "", &body);
}

void uservideowidget::takeSnapshot()
{
    CMeetingSession* session = getMeetingSession();
    SnapshotFile file;
    if (!session || file.path().isEmpty())
        return;
    const QByteArray path = file.path().toUtf8();
    if (session->TakeSnapshot(m_userId, m_videoId, path.constData()) == 0)
        return;
    // hh gives the 24-hour clock, and the time uses hyphens because Windows does not allow colons
    // in file names.
    const QString proposed = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"))
                             + QStringLiteral(".jpg");
    const QString target = Utilities::GetSaveFileName(this, LngTexts::lng_videowidget_snapshot, proposed,
                                                      QStringLiteral("Images (*.jpg)"), isHardware());
    if (target.isEmpty() || file.saveAs(target))
        return;
    qWarning() << "snapshot could not be saved to" << target;
    BubbleWidget* bubble = BubbleWidget::instance();
    bubble->setText(LngTexts::lng_videowidget_snapshot_failed);
    bubble->showAt(mapToGlobal(QPoint(width() / 2, height() / 2)), 1, -1, 8);
}

void uservideowidget::onAddWidget()
{
    setCursor(Qt::CrossCursor);
    // One above the highest id in use: with 1 and 3 left the next is 4, but once 3 is deleted and
    // 1 remains the next is 2, so ids can come back.
    const int id = m_masks.isEmpty() ? 1 : m_masks.lastKey() + 1;
    m_masks.insert(id, new usermaskwidget(this, m_videoId, id));
    m_curMaskId = id;
    qDebug() << "add maskid:" << id;
}

void uservideowidget::onEditWidget(bool)
{
    // Hides the rectangles only; nothing is sent here, so the session keeps its masks.
    for (usermaskwidget* mask : qAsConst(m_masks))
        mask->hide();
}

void uservideowidget::onDelWidget(int maskId)
{
    qDebug() << "delete :" << maskId;
    // take removes the mask from the map at once, so relayout cannot reach it while its deletion
    // is pending, and a second call with the same id ends at the test below.
    usermaskwidget* mask = m_masks.take(maskId);
    if (!mask)
        return;
    if (CMeetingSession* session = getMeetingSession())
        session->ClearVideoMask(getMyUserId(), m_videoId, maskId);
    // The mask may be handling the key that deletes it.
    mask->deleteLater();
}

void uservideowidget::deleteMasks()
{
    // Works on a copy of the ids, since onDelWidget changes the map during the loop.
    const QList<int> ids = m_masks.keys();
    for (int id : ids)
        onDelWidget(id);
}
