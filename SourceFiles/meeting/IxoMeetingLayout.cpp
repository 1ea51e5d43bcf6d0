// The meeting window: window layout, full screen, the side bars, the pop-out
// video area and the second screen.

#include "IxoMeeting.h"
#include "IxoMeetingCommon.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/HolderWindow.h"
#include "gui/LngTexts.h"
#include "gui/PopUpStacking.h"
#include "gui/PopUpWindow.h"
#include "meeting/BoardBarsPlacement.h"
#include "meeting/dataareawidget.h"
#include "meeting/DataBtnWidget.h"
#include "meeting/dockfullwidget.h"
#include "meeting/dockWidget.h"
#include "meeting/Frame.h"
#include "meeting/HideActionWidget.h"
#include "meeting/MaskWidget.h"
#include "meeting/MenuWidget.h"
#include "meeting/menuArea.h"
#include "meeting/TitleWidget.h"
#include "meeting/WindowLayout.h"
#include "meeting/WindowPlacement.h"
#include "platform/WindowManagerPresence.h"
#include "tlui/tlbutton.h"
#include "video/uservideowidget.h"
#include "video/videoareawidget.h"
#include "video/VideoBtnWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace meetingwindow;

// ---------------------------------------------------------------------------
// Window layout

bool IxoMeeting::mayControl() const
{
    return getControlStatus(getSelfUser()) == ControlStatus::InControl || getUserType() == UserRole::Chairman;
}

bool IxoMeeting::dataShowsVideoTile() const
{
    return m_dataArea->getDataVideoWidget() && m_dataArea->getCurrentWidget() == m_dataArea->getDataVideoWidget();
}

void IxoMeeting::OnAutoAdjustVideoToRight(bool)
{
    slotOnLayoutChange(m_layout);
}

void IxoMeeting::slotOnLayoutChange(int layout)
{
    if (isVersionType01()) {
        m_dataArea->show();
        layoutBody();
        return;
    }
    if (layout == MeetingLayout::None || isDockWidgetVisible())
        return;
    if (layout == MeetingLayout::VideoOnly || layout == MeetingLayout::DataOnly) {
        if (dataShowsVideoTile())
            m_videoArea->removeDataWidget();
        m_videoArea->sortVideoWidgets();
    }
    CMeetingSession* session = getMeetingSession();
    // The room echoes the layout back; only a change is published, or the
    // chairman's client would publish its own echo for ever.
    if (session && session->HasLayoutMode() && ownUserIsChairman() && session->roomState().layoutMode != layout)
        session->SetLayoutMode(layout);
    WindowLayout::Choice choice;
    choice.requested = layout;
    choice.fixedProfileMember = isFixedProfileMeetingType() && isNotMeetingCreator();
    choice.meetingType = getMeetingType();
    choice.hasBroadcaster = hasBroadcaster();
    choice.documentSharing = isFeatureSwitch02();
    choice.otherAppShare = isOtherAppShare();
    choice.webShare = m_webShareOwner != 0;
    choice.hasLink = !getLinkName().isEmpty() && !getLinkUrl().isEmpty();
    layout = WindowLayout::chooseLayout(choice);
    // A broadcast's start or end asks for layout 0 to let the meeting
    // decide; where the meeting does not, the window keeps what it shows.
    if (layout == MeetingLayout::ByMeeting)
        layout = m_layout;
    if (isFullScreen()) {
        m_title->hide();
    } else {
        m_title->show();
        m_title->setLeftWidget(nullptr);
    }
    m_fullScreenButton->setVisible(layout == MeetingLayout::Integrated);
    const bool videoInWindow = m_videoArea->parentWidget() == this;
    const bool dataInWindow = m_dataArea->parentWidget() == this;
    const bool fullScreenBarShown = m_dockFullWidget && m_dockFullWidget->isVisible();
    if (videoInWindow) {
        m_videoArea->hide();
        m_videoArea->getVideoBtnWidget()->hide();
    }
    if (dataInWindow) {
        m_dataArea->hide();
        if (!fullScreenBarShown)
            m_dataArea->getDataBtnWidget()->hide();
    }
    m_videoArea->OnLayoutChange(videoInWindow && dataInWindow ? layout : MeetingLayout::VideoOnly);
    m_layout = layout;
    if (layout == MeetingLayout::Integrated && videoInWindow && dataInWindow) {
        m_dataArea->show();
        // In full screen the bar carries the tabs; the title bar is hidden.
        if (!fullScreenBarShown)
            m_title->setLeftWidget(m_dataArea->getDataBtnWidget());
        m_videoArea->setVisible(m_videoArea->getVideoCount() > 0);
    } else if (videoInWindow && (layout == MeetingLayout::VideoOnly || !dataInWindow)) {
        m_videoArea->show();
        if (!isFixedProfileMeetingType() && isFeatureSwitch01())
            m_title->setLeftWidget(m_videoArea->getVideoBtnWidget());
    } else {
        m_dataArea->show();
        if (!fullScreenBarShown)
            m_title->setLeftWidget(m_dataArea->getDataBtnWidget());
    }
    layoutBody();
}

void IxoMeeting::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    layoutBody();
}

void IxoMeeting::layoutBody()
{
    if (!m_mask)
        return;
    placeFrames();
    // The edition's box layout places everything, the mask included.
    if (m_editionLayoutBuilt)
        return;
    WindowLayout::Input in;
    in.width = width();
    in.height = height();
    in.scale = scaleFactor;
    in.sidePanelVisible = m_menuArea && !m_menuArea->isHidden();
    in.titleVisible = !m_title->isHidden();
    in.toggleVisible = m_hideAction && !m_hideAction->isHidden();
    in.layout = m_layout;
    in.dataInWindow = m_dataArea->parentWidget() == this;
    in.videoInWindow = m_videoArea->parentWidget() == this;
    in.videoVisible = !m_videoArea->isHidden();
    in.fullScreenChecked = isFullScreen();
    in.videoHasTiles = m_videoArea->getVideoCount() > 0;
    const WindowLayout::Result r = WindowLayout::compute(in);
    m_mask->setGeometry(r.mask);
    if (m_menuArea && in.sidePanelVisible)
        m_menuArea->setGeometry(r.sidePanel);
    if (in.titleVisible)
        m_title->setGeometry(r.title);
    if (in.toggleVisible)
        m_hideAction->setGeometry(r.toggle);
    if (r.placeData)
        m_dataArea->setGeometry(r.data);
    if (r.placeVideo && in.videoInWindow)
        m_videoArea->setGeometry(r.video);
    if (r.dataFullScreenControl >= 0)
        m_dataArea->showFullScreenButton(r.dataFullScreenControl == 1);
    if (!m_fullScreenButton->isHidden() || r.fullScreenButtonVisible) {
        m_fullScreenButton->setVisible(r.fullScreenButtonVisible);
        if (r.fullScreenButtonVisible) {
            m_fullScreenButton->setGeometry(r.fullScreenButton);
            m_fullScreenButton->raise();
        }
    }
    m_mask->raise();
    // The board's floating bars keep to the board as it changes its place.
    if (isFullScreen() && m_dockFullWidget)
        m_dockFullWidget->holder()->fitInto(boardRoom(m_dataArea));
}

void IxoMeeting::placeFrames()
{
    const QRect g = geometry();
    const int X = g.x();
    const int Y = g.y();
    const int W = g.width();
    const int H = g.height();
    const QRect places[4] = {
        QRect(QPoint(X - 10, Y - 10), QPoint(X + W + 9, Y + 9)),
        QRect(QPoint(X - 10, Y + H - 10), QPoint(X + W + 9, Y + H + 9)),
        QRect(QPoint(X - 10, Y + 10), QPoint(X + 9, Y + H - 11)),
        QRect(QPoint(X + W - 10, Y + 10), QPoint(X + W + 9, Y + H - 11)),
    };
    for (int i = 0; i < 4; ++i) {
        if (m_frames[i])
            m_frames[i]->setGeometry(places[i]);
    }
}

void IxoMeeting::showFrames(bool show)
{
    for (Frame* frame : m_frames) {
        if (!frame)
            continue;
        frame->setVisible(show);
        if (show)
            frame->raise();
    }
    // The frames reach 10 px into the window: they belong under it, and
    // without a window manager only the order of the raises says so.
    if (show)
        raiseWithOwnWindows();
}

void IxoMeeting::raiseWithOwnWindows()
{
    raise();
    for (QWidget* area : {static_cast<QWidget*>(m_videoArea), static_cast<QWidget*>(m_dataArea)}) {
        if (isOnOtherScreen(area)) {
            area->show();
            screenHolder(area)->show();
            screenHolder(area)->raise();
        }
    }
    if (m_dockFullWidget)
        m_dockFullWidget->raiseOver();
    // The activation may come after a pop-up was shown: the pop-up
    // stays above the window it belongs to.
    PopUpStacking::raiseAbove(this);
}

bool IxoMeeting::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
        placeFrames();
        break;
    case QEvent::Show:
    case QEvent::WindowActivate:
        if (event->type() == QEvent::Show || isVisible()) {
            placeFrames();
            showFrames(true);
        }
        break;
    case QEvent::WindowStateChange:
        // Restored from the task bar: the frames come back with the window.
        if (windowState() & Qt::WindowMinimized)
            showFrames(false);
        else if (isVisible())
            showFrames(true);
        break;
    case QEvent::Hide:
        showFrames(false);
        break;
    default:
        break;
    }
    return TLWidget::event(event);
}

bool IxoMeeting::isFullScreen() const
{
    return m_fullScreenButton && m_fullScreenButton->isChecked();
}

bool IxoMeeting::isIntegratedOnPrimaryScreen() const
{
    return m_layout == MeetingLayout::Integrated && !m_dataArea->isSubScreen() && m_videoArea->getScreenMode() != 1;
}

QString IxoMeeting::audioOnlySuffixes() const
{
    return QStringLiteral("mp3 wav wma aac flac ogg oga m4a amr ape");
}

void IxoMeeting::saveCurrentRect()
{
    if (!isFullScreen())
        storeNormalPlace();
}

void IxoMeeting::storeNormalPlace()
{
    const QRect g = geometry();
    m_normalGeometry[0] = g.left();
    m_normalGeometry[1] = g.top();
    m_normalGeometry[2] = g.right();
    m_normalGeometry[3] = g.bottom();
    m_normalMaximised = isMaximized();
}

// A maximised window stays maximised: showing it normal first would let
// the window manager put back its own idea of the normal size, and a
// geometry set meanwhile is lost. Without a window manager nothing moves
// the window but the window itself, maximised or not.
void IxoMeeting::restoreNormalPlace()
{
    const QRect saved(QPoint(m_normalGeometry[0], m_normalGeometry[1]),
                      QPoint(m_normalGeometry[2], m_normalGeometry[3]));
    if (m_normalMaximised) {
        showMaximized();
        if (saved.isValid() && !windowManagerRunning())
            setGeometry(saved);
        return;
    }
    showNormal();
    if (saved.isValid())
        setGeometry(saved);
}

// Maximised on a screen without panels is the whole screen; without a window
// manager showing it maximised changes nothing, and the window takes the
// screen itself.
void IxoMeeting::coverScreen()
{
    showMaximized();
    if (!windowManagerRunning())
        if (QScreen* here = screen())
            setGeometry(here->geometry());
}

// ---------------------------------------------------------------------------
// Full screen

void IxoMeeting::lendTabStrip()
{
    m_title->setLeftWidget(m_dataArea->getDataBtnWidget());
}

void IxoMeeting::handOverDataControls()
{
    m_dockFullWidget->setBarWidget(m_dataArea->getDataBtnWidget());
    QWidget* pages = m_dataArea->getBarWidget(2);
    m_barsLent[2] = pages != nullptr;
    m_dockFullWidget->setHolderWidget(pages);
    if (mayControl()) {
        QWidget* tools = m_dataArea->getBarWidget(0);
        QWidget* properties = m_dataArea->getBarWidget(1);
        m_barsLent[0] = tools != nullptr;
        m_barsLent[1] = properties != nullptr;
        m_dockFullWidget->setHolderWidgets(tools, properties);
    }
}

void IxoMeeting::takeBackDataControls(bool tools)
{
    m_dockFullWidget->setBarWidget(nullptr);
    m_dockFullWidget->setHolderWidget(nullptr);
    if (!tools)
        return;
    m_dockFullWidget->setHolderWidgets(nullptr, nullptr);
    // Every bar the board lent goes back to it; a bar left in the hidden
    // holder would be missing from the board from then on.
    for (int bar : {0, 1}) {
        if (m_barsLent[bar])
            m_dataArea->attachBar(bar);
        m_barsLent[bar] = false;
    }
}

void IxoMeeting::onIxoFullScreen(bool full)
{
    if (full) {
        m_sideBarHiddenBeforeFullScreen = !m_menuArea || m_menuArea->isHidden();
        if (m_menuArea)
            m_menuArea->hide();
        m_title->hide();
        m_hideAction->hide();
        if (m_dockFullWidget) {
            handOverDataControls();
            m_dockFullWidget->show();
            // Over another view the bar keeps the board's bars back by
            // itself until the board shows.
            if (dataShowsVideoTile())
                m_dockFullWidget->showHolder(false);
        }
        m_fullScreenButton->hide();
        if (!m_leaveFullScreenKey) {
            m_leaveFullScreenKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
            connect(m_leaveFullScreenKey, &QShortcut::activated, this, &IxoMeeting::escapeInFullScreen);
        }
        m_leaveFullScreenKey->setEnabled(true);
        storeNormalPlace();
        coverScreen();
        if (m_dockFullWidget)
            m_dockFullWidget->raiseOver();
    } else {
        if (m_menuArea && !m_sideBarHiddenBeforeFullScreen)
            m_menuArea->show();
        if (m_dataArea->isFullScreen())
            m_dataArea->fullScreenClicked(false);
        m_title->show();
        lendTabStrip();
        if (m_dockFullWidget) {
            takeBackDataControls(mayControl());
            m_dataArea->attachBar(2);
            m_barsLent[2] = false;
            m_dockFullWidget->hide();
        }
        m_hideAction->setVisible(!m_editionLayoutBuilt);
        if (m_leaveFullScreenKey)
            m_leaveFullScreenKey->setEnabled(false);
        m_fullScreenButton->show();
        m_fullScreenButton->setChecked(false);
        restoreNormalPlace();
    }
    slotOnLayoutChange(m_layout);
    if (full && m_dockFullWidget)
        m_dockFullWidget->placeHolder(boardRoom(m_dataArea));
}

// The part of the screen the board takes, where its floating bars belong:
// not over the videos beside it, not past the screen's edge.
QRect IxoMeeting::boardRoom(QWidget* area) const
{
    QScreen* here = screen();
    const QRect screenArea = here ? here->geometry() : QRect();
    const bool shown = area && area->isVisible();
    return BoardBarsPlacement::boardRoom(shown ? QRect(area->mapToGlobal(QPoint(0, 0)), area->size()) : QRect(),
                                         screenArea);
}

void IxoMeeting::escapeInFullScreen()
{
    // The innermost full screen goes first: a tile's lies over the others.
    if (uservideowidget* tile = m_videoArea->fullScreenVideo())
        tile->fullScreen();
    else if (m_dataArea->isFullScreen())
        m_dataArea->escapePressed();
    else if (m_videoArea->isFullScreen())
        m_videoArea->fullScreenClicked(false);
    else if (isFullScreen())
        onIxoFullScreen(false);
}

void IxoMeeting::attachDataControlsToFullScreenBar(bool attach)
{
    if (attach) {
        if (!m_dockFullWidget)
            return;
        handOverDataControls();
        m_dockFullWidget->show();
        if (dataShowsVideoTile())
            m_dockFullWidget->showHolder(false);
        // The data area is about to cover the screen.
        m_dockFullWidget->placeHolder(boardRoom(nullptr));
        return;
    }
    if (m_dockFullWidget && mayControl())
        takeBackDataControls(true);
    m_dataArea->attachBar(2);
    m_barsLent[2] = false;
    // The tab strip goes back to the title bar, where the views are switched
    // outside full screen.
    if (m_dockFullWidget)
        m_dockFullWidget->setBarWidget(nullptr);
    lendTabStrip();
}

void IxoMeeting::setVideoFullScreenBar(bool on)
{
    if (!m_dockFullWidget)
        return;
    if (on) {
        m_dockFullWidget->setVideoWidget(m_videoArea->getVideoBtnWidget());
        m_dockFullWidget->show();
    } else {
        m_dockFullWidget->setVideoWidget(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Side bars

void IxoMeeting::OnHideSidebar(bool hide)
{
    if (!m_menuArea)
        return;
    const bool changed = m_menuArea->isHidden() != hide;
    m_menuArea->setVisible(!hide);
    layoutBody();
    CMeetingSession* session = getMeetingSession();
    // Only a change of the own toggle goes out.
    if (changed && !m_sideBarFromRoom && session && session->HasLayoutMode() && ownUserIsChairman()) {
        const QByteArray id = QByteArray(RoomMsg::HideSidebar);
        session->PubMsg(RoomMsg::HideSidebar, 0, getMyUserId(), id.constData(), "", TLVariant(hide));
    }
}

void IxoMeeting::setHideBarVisible(bool check)
{
    if (m_hideAction)
        m_hideAction->setVisible(!check && !m_editionLayoutBuilt);
}

// ---------------------------------------------------------------------------
// Pop-out video area and the second screen

void IxoMeeting::OnPopVedioArea(bool pop)
{
    if (pop) {
        m_videoArea->getVideoBtnWidget()->hide();
        PopUpWindow* window = PopUpWindow::windowFor(m_videoArea, LngTexts::lng_ixoeeting_videoboard, true,
                                                     Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window->setTitleColor(Qt::white);
        window->setTitleFontSize(scaledPixels(14));
        window->setTitleBackground(QColor(42, 178, 241));
        window->setTitleHeight(scaledPixels(50));
        window->setTitleIndent(scaledPixels(20));
        connect(window, QOverload<bool>::of(&GeneralDialog::close), this, [this] { OnPopVedioArea(false); });
        m_videoArea->setPopVideoArea(true);
        const int width = isVersionType01() ? scaledPixels(250) : scaledPixels(300);
        const int height = isVersionType01() ? scaledPixels(375) : m_videoArea->getVideoAreaHeight(scaledPixels(300));
        const int margin = 2 * window->shadowMargin();
        window->resize(width + margin, height + window->titleHeight() + margin);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        window->setCentredOnShow(false);
        window->move(available.right() + 1 - window->width(), 0);
        window->setContentWidget(m_videoArea);
        window->show();
    } else {
        if (m_videoArea->getScreenMode() == 1) {
            onShowVideoToSubScreen();
        } else if (m_videoArea->parentWidget() != this) {
            m_videoArea->setParent(this);
        }
        m_videoArea->setPopVideoArea(false);
        if (!isVersionType01() && m_videoArea->getScreenMode() != 1
            && (m_layout == MeetingLayout::DataOnly || m_videoArea->getVideoCount() == 0))
            m_videoArea->hide();
        PopUpWindow::destroyFor(m_videoArea);
        if (isVersionType01() && m_rightColumn && m_rightColumn->indexOf(m_videoArea) < 0)
            m_rightColumn->insertWidget(0, m_videoArea);
    }
    if (m_dockWidget)
        m_dockWidget->setVideoPopped(pop);
    layoutBody();
}

// An area on the other screen does not become a top-level window itself,
// though that screen's window is all it shows: the X window of the video
// area holds the render windows the engine draws into, and the data area's
// the board's, so an area keeps its X window wherever it goes. Under a
// window manager a top-level X window is framed, and when the window is
// withdrawn the manager unmaps it and puts it back on the root window, in
// its own time: after the area went back into this window, it would take
// the area out of it again, into a frame of its own or out of sight.
HolderWindow* IxoMeeting::screenHolder(QWidget* area)
{
    HolderWindow*& holder = area == m_videoArea ? m_videoScreenHolder : m_dataScreenHolder;
    if (!holder)
        holder = new HolderWindow(Qt::Tool | Qt::FramelessWindowHint);
    return holder;
}

HolderWindow* IxoMeeting::madeScreenHolder(const QWidget* area) const
{
    return area == m_videoArea ? m_videoScreenHolder : m_dataScreenHolder;
}

bool IxoMeeting::isOnOtherScreen(const QWidget* area) const
{
    const HolderWindow* holder = madeScreenHolder(area);
    return holder && holder->holds(area);
}

void IxoMeeting::moveToOtherScreen(QWidget* area)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int here = std::max(0, int(screens.indexOf(screen())));
    const int other = here == 0 ? 1 : 0;
    HolderWindow* holder = screenHolder(area);
    holder->hold(area);
    // A tile's full screen goes to its area's screen.
    if (other < screens.size())
        holder->fillScreen(screens.at(other));
    holder->show();
}

QScreen* IxoMeeting::screenOf(const QWidget* area) const
{
    if (isOnOtherScreen(area) && madeScreenHolder(area)->filledScreen())
        return madeScreenHolder(area)->filledScreen();
    return area->window() == this ? windowScreen() : area->screen();
}

// Qt may keep a window it moved onto another screen on the one it came from
// for a while, though it knows the window's new place.
QScreen* IxoMeeting::windowScreen() const
{
    if (QScreen* here = QGuiApplication::screenAt(geometry().center()))
        return here;
    return screen();
}

void IxoMeeting::moveIntoWindow(QWidget* area)
{
    if (isOnOtherScreen(area))
        screenHolder(area)->release(area, this);
    else
        area->setParent(this);
}

void IxoMeeting::restoreWindowState()
{
    if (windowState() & Qt::WindowMinimized)
        showMinimized();
    else if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
}

void IxoMeeting::onShowVideoToSubScreen()
{
    if (m_dataArea->parentWidget() != this)
        onShowDataToPrimerScreen();
    if (m_videoArea->isFullScreen())
        m_videoArea->fullScreenClicked(false);
    moveToOtherScreen(m_videoArea);
    slotOnLayoutChange(m_layout);
    m_videoArea->setOnSubScreen(true);
    m_videoArea->setScreenMode(1);
}

void IxoMeeting::onShowVideoToPrimerScreen()
{
    if (m_dataArea->isFullScreen())
        m_dataArea->fullScreenClicked(false);
    moveIntoWindow(m_videoArea);
    m_videoArea->setOnSubScreen(false);
    m_videoArea->setScreenMode(0);
    slotOnLayoutChange(m_layout);
    if (!isDockWidgetVisible())
        restoreWindowState();
}

void IxoMeeting::onShowDataToSubScreen()
{
    if (m_videoArea->parentWidget() != this && m_videoArea->getScreenMode() == 1)
        onShowVideoToPrimerScreen();
    if (m_dataArea->isFullScreen())
        m_dataArea->fullScreenClicked(false);
    moveToOtherScreen(m_dataArea);
    m_dataArea->setSubScreen(true);
    slotOnLayoutChange(m_layout);
    m_dataArea->adaptToSubScreen(true);
}

void IxoMeeting::onShowDataToPrimerScreen()
{
    if (m_dataArea->isFullScreen())
        m_dataArea->fullScreenClicked(false);
    moveIntoWindow(m_dataArea);
    m_dataArea->setSubScreen(false);
    m_dataArea->adaptToSubScreen(false);
    slotOnLayoutChange(m_layout);
    if (!isDockWidgetVisible())
        restoreWindowState();
}

// ---------------------------------------------------------------------------
// The window on the screens

QSize IxoMeeting::ownMinimumSize()
{
    return QSize(scaledPixels(1190), scaledPixels(741));
}

// A frameless window is moved, closed and restored by its own title bar
// only: on a screen smaller than the window's minimum, the minimum gives way
// so that the window fits, title bar included.
void IxoMeeting::placeOnScreen(QScreen* screen, bool centre)
{
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    setMinimumSize(WindowPlacement::minimumSize(ownMinimumSize(), room.size()));
    setGeometry(centre ? WindowPlacement::centred(size(), room) : WindowPlacement::fitted(geometry(), room));
}

void IxoMeeting::followScreens()
{
    connect(qApp, &QGuiApplication::screenRemoved, this, &IxoMeeting::onScreenRemoved);
}

// A window that stood on the screen that went: no screen left has its
// place. Qt's idea of a window's screen may lag behind where the window
// stands.
static bool onNoScreenLeft(const QWidget* window)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::none_of(screens.begin(), screens.end(),
                        [window](QScreen* screen) { return screen->geometry().intersects(window->geometry()); });
}

// Called before Qt hands the windows of the screen that went to another
// one: an area shown there is still known to be on it. With no second screen
// left for it, or without its own, it comes back into the window, where the
// user can see it and has the way to send it out again; a full screen shown
// there ends as Esc would end it.
void IxoMeeting::onScreenRemoved(QScreen* gone)
{
    const bool alone = QGuiApplication::screens().size() < 2;
    auto wasOnIt = [this, gone, alone](QWidget* area) { return isOnOtherScreen(area) && (alone || screenOf(area) == gone); };
    ScreenLeft left;
    left.video = m_videoArea->getScreenMode() == 1 && wasOnIt(m_videoArea);
    left.data = m_dataArea->isSubScreen() && wasOnIt(m_dataArea);
    // A full screen covers the screen of the window it was entered from,
    // which keeps its place while hidden behind it; a window manager may
    // already have moved the full screen itself onto a screen that is left.
    // A tile's full screen knows its screen itself: the place Qt last heard
    // of for a window hidden since need not be the X server's (see
    // HolderWindow::fillScreen).
    QWidget* tileHost = this;
    if (isOnOtherScreen(m_videoArea))
        tileHost = screenHolder(m_videoArea);
    left.tileFull = m_videoArea->fullScreenVideo()
                    && (m_videoArea->isTileFullScreenOn(gone) || onNoScreenLeft(tileHost));
    left.videosFull = m_videoArea->isFullScreen() && onNoScreenLeft(this);
    left.dataFull = m_dataArea->isFullScreen() && onNoScreenLeft(this);
    // Until Qt has handed that screen's windows to another, it refuses to
    // move a native child window between one of them and the others.
    QTimer::singleShot(0, this, [this, left] { leaveScreenGone(left); });
}

void IxoMeeting::leaveScreenGone(ScreenLeft left)
{
    // The video area first: a tile's full screen then ends into the window,
    // not into the area's window on the screen that went, shown there again
    // for a moment with the tile in its old place.
    if (left.video && isOnOtherScreen(m_videoArea))
        onShowVideoToPrimerScreen();
    if (left.tileFull)
        m_videoArea->exitVideoFullScreen();
    if (left.videosFull && m_videoArea->isFullScreen())
        m_videoArea->fullScreenClicked(false);
    if (left.dataFull && m_dataArea->isFullScreen())
        m_dataArea->fullScreenClicked(false);
    if (left.data && isOnOtherScreen(m_dataArea))
        onShowDataToPrimerScreen();
    // The window itself may have stood on the screen that went; the X
    // server leaves it where it was, outside every screen now.
    keepTitleBarOnScreen();
}

void IxoMeeting::keepTitleBarOnScreen()
{
    QScreen* here = screen();
    if (!here || !isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    if (!WindowPlacement::titleBarInside(geometry(), m_title->height(), here->availableGeometry()))
        placeOnScreen(here, false);
}
