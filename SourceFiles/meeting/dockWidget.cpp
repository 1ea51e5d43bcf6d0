/*
 * Runs a small always-on-top bar at the top edge of the primary screen, with the meeting id, a
 * stop or broadcast button and a menu of meeting actions. Showing the bar centres it and starts a
 * five-second timer, after which it slides up until a thin strip remains; the pointer entering
 * that strip brings it back, and leaving restarts the countdown. Dragging moves it sideways only.
 * The buttons and menu entries keep little state of their own: they pass requests to the main
 * window or the meeting session, and looking up either may yield null, which the handlers check
 * before calling it.
 */
#include "dockWidget.h"

#include "AppAccessors.h"
#include "CClient.h"
#include "CMeetingSession.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/LngTexts.h"
#include "gui/QButtonIconEx.h"
#include "gui/QMenuEx.h"
#include "meeting/IxoMeeting.h"
#include "tlui/stylelookup.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>

namespace {

TLButtonStyle scaledStyle(const char* name)
{
    return ::scaledButtonStyle(QLatin1String(name));
}

// Without a primary screen the result is a 1920 by 1080 rectangle at the origin, so callers can do
// their arithmetic without a null check.
QRect primaryScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
}

} // namespace

dockWidget::dockWidget()
    : TLWidget(nullptr, TLWidgetStyle(QColor(47, 54, 67), 0, 0, Qt::transparent))
    , m_meetingIdButton(this, scaledStyle("#desk.share.meetingid.speakbutton"), LngTexts::lng_dockdlg_lab_initid)
    , m_stopButton(this, scaledStyle("#desk.share.stopbutton"), LngTexts::lng_dockdlg_btn_stopshare)
    , m_moreButton(new QButtonIconEx(this, LngTexts::lng_dockdlg_btn_more))
    , m_menu(new QMenuEx(nullptr))
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The id button doubles as a speaking indicator and stays disabled until OnSpeakChange finds
    // the local user speaking or waiting.
    m_meetingIdButton.setEnabled(false);
    m_meetingIdButton.setFixedSize(scaledPixels(110), scaledPixels(30));
    // In meeting type 14 the button is a toggle, and stopshareClicked relies on its checked state
    // to tell start from stop. The caption must be set before fitStopButton measures it.
    if (isMeetingType14()) {
        m_stopButton.setText(LngTexts::lng_title_start_broadcast_tip);
        m_stopButton.setCheckable(true);
    }
    fitStopButton();
    m_moreButton->setIcon(themePixmap(QStringLiteral("#combox-dropdown")));
    m_moreButton->setFixedSize(scaledPixels(70), scaledPixels(30));
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &dockWidget::slideUp);
    // The connection is made only here, so the main window must already exist for the bar to
    // follow speaking changes.
    if (IxoMeeting* window = getMainWindow())
        connect(window, &IxoMeeting::sig_OnSpeakChange, this, &dockWidget::OnSpeakChange);
    connect(&m_stopButton, &TLButton::clicked, this, &dockWidget::stopshareClicked);
    connect(m_moreButton, &QButtonIconEx::click, this, &dockWidget::moreClicked);
}

dockWidget::~dockWidget()
{
    // The menu was created with a null parent, so Qt's child cleanup does not cover it.
    delete m_menu;
}

// Call this after each caption change. At scale 1 a caption needing 100 pixels gives a bar of 290
// + 100 - 70 = 320, and the resulting resizeEvent shifts the more button to match.
void dockWidget::fitStopButton()
{
    // 70 pixels hold the Chinese captions; a longer one widens the button
    // and the bar by what it needs beyond that.
    const int stop = std::max(scaledPixels(70), m_stopButton.widthForWholeText());
    m_stopButton.setFixedSize(stop, scaledPixels(30));
    setFixedSize(scaledPixels(290) + stop - scaledPixels(70), scaledPixels(50));
}

// Cuts the id into groups of three from the left, so "12345678" becomes "123-456-78"; an empty id
// stays empty.
QString dockWidget::groupedMeetingId(const QString& id)
{
    QStringList groups;
    for (int at = 0; at < id.size(); at += 3)
        groups << id.mid(at, 3);
    return groups.join(QLatin1Char('-'));
}

// Here x is relative to the screen's left edge. For a 1920 screen and a 290 bar, 1700 becomes 1630
// and -20 becomes 0. The outer max makes 0 win when the bar is wider than the screen.
int dockWidget::dragLimit(int x, int screenWidth, int barWidth)
{
    return std::max(0, std::min(x, screenWidth - barWidth));
}

void dockWidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    m_pressPoint = QPoint();
    m_startPosition = QPoint();
    const QRect screen = primaryScreen();
    // Each show centres the bar again, dropping any earlier drag: a 290 bar on a 1920 screen
    // starts 815 pixels from its left edge.
    m_position = QPoint(screen.x() + (screen.width() - width()) / 2, screen.y());
    move(m_position);
    m_meetingIdButton.setText(groupedMeetingId(getMeetingId()));
    if (!isMeetingType14())
        if (IxoMeeting* window = getMainWindow())
            window->OnPopVedioArea(true);
    m_hideTimer.start(5000);
}

void dockWidget::hideEvent(QHideEvent* event)
{
    TLWidget::hideEvent(event);
}

// Starts from the current position, so a slide begun midway through another does not jump. The
// animation deletes itself when it stops, while m_position takes the target at once, before the
// bar gets there.
void dockWidget::slideTo(const QPoint& target)
{
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(1000);
    slide->setStartValue(pos());
    slide->setEndValue(target);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    m_position = target;
}

void dockWidget::slideUp()
{
    // Ten pixels stay on screen so that the pointer can still enter the bar; a 50-pixel bar on a
    // screen with top 0 goes to y = -40.
    slideTo(QPoint(x(), primaryScreen().y() - height() + 10));
}

void dockWidget::enterEvent(QEvent* event)
{
    TLWidget::enterEvent(event);
    if (y() != primaryScreen().y())
        slideTo(QPoint(x(), primaryScreen().y()));
}

void dockWidget::leaveEvent(QEvent* event)
{
    TLWidget::leaveEvent(event);
    m_hideTimer.stop();
    m_hideTimer.start(5000);
}

void dockWidget::mousePressEvent(QMouseEvent* event)
{
    TLWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_startPosition = pos();
    // Global coordinates are needed because the bar moves under the pointer, which would shift
    // local ones during the drag.
    m_pressPoint = event->globalPos();
    m_dragging = true;
}

void dockWidget::mouseMoveEvent(QMouseEvent* event)
{
    TLWidget::mouseMoveEvent(event);
    if (!m_dragging)
        return;
    const QRect screen = primaryScreen();
    const int x = m_startPosition.x() + (event->globalPos().x() - m_pressPoint.x());
    // The limit works relative to the screen, so the left edge is subtracted first and added back
    // after, which keeps it right for a primary screen not starting at 0. The vertical position is
    // pinned to the top.
    m_position = QPoint(screen.x() + dragLimit(x - screen.x(), screen.width(), width()), screen.y());
    move(m_position);
}

void dockWidget::mouseReleaseEvent(QMouseEvent* event)
{
    TLWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void dockWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    // Places the buttons left to right with gaps of 10: at scale 1 they start at 10, 130 and 210,
    // and the last ends at 280 of 290.
    m_meetingIdButton.move(scaledPixels(10), scaledPixels(10));
    m_stopButton.move(m_meetingIdButton.width() + scaledPixels(20), scaledPixels(10));
    m_moreButton->move(m_meetingIdButton.width() + m_stopButton.width() + scaledPixels(30), scaledPixels(10));
}

// The signal serves only as a trigger: the status is read afresh from the local user, and changes
// of other users are ignored.
void dockWidget::OnSpeakChange(int userId, int)
{
    if (userId != getMyUserId())
        return;
    SharedRef<CUser> self = getSelfUser();
    if (!self)
        return;
    const int status = getAudioStatus(self);
    if (status == SpeakStatus::Speaking) {
        m_meetingIdButton.setEnabled(true);
        m_meetingIdButton.setButtonStyle(buttonStyle(QStringLiteral("#desk.share.meetingid.speakbutton")));
    } else if (status == SpeakStatus::Waiting) {
        m_meetingIdButton.setEnabled(true);
        m_meetingIdButton.setButtonStyle(buttonStyle(QStringLiteral("#desk.share.meetingid.waitbutton")));
    } else if (status == SpeakStatus::None) {
        m_meetingIdButton.setEnabled(false);
        m_meetingIdButton.setButtonStyle(buttonStyle(QStringLiteral("#desk.share.meetingid.speakbutton")));
    }
}

// Outside type 14 a click just ends the share. In type 14 the first click arrives checked, starts
// the broadcast and shows the stop caption; the next reverses both.
void dockWidget::stopshareClicked(bool checked)
{
    IxoMeeting* window = getMainWindow();
    if (!window)
        return;
    if (!isMeetingType14()) {
        window->stopAppShare();
    } else if (checked) {
        m_stopButton.setText(LngTexts::lng_title_stop_broadcast_tip);
        fitStopButton();
        window->startBroadcast();
    } else {
        window->stopBroadcast();
        m_stopButton.setText(LngTexts::lng_title_start_broadcast_tip);
        fitStopButton();
    }
}

void dockWidget::moreClicked(bool)
{
    // The menu is rebuilt on each click so that its captions match the current flags and speaking
    // status.
    m_menu->clear();
    if (isFeatureSwitch14())
        m_menu->addAction(m_chatPopped ? LngTexts::lng_bottomarea_hidechat : LngTexts::lng_bottomarea_showchat, this,
                          SLOT(onMenuChat()));
    if (isFeatureSwitchCombo())
        m_menu->addAction(m_userListPopped ? LngTexts::lng_bottomarea_hideuserlist : LngTexts::lng_bottomarea_showuserlist,
                          this, SLOT(onMenuShoweUserList()));
    if (!isMeetingType14()) {
        m_menu->addAction(m_videoPopped ? LngTexts::lng_bottomarea_hidevideoboard : LngTexts::lng_bottomarea_showvideoboard,
                          this, SLOT(onMenuShowVideo()));
        const int status = getAudioStatus(getSelfUser());
        m_menu->addAction(status == SpeakStatus::Speaking  ? LngTexts::lng_bottomarea_cancelspeak
                          : status == SpeakStatus::Waiting ? LngTexts::lng_bottomarea_freeapply
                                        : LngTexts::lng_bottomarea_applyspeak,
                          this, SLOT(onApplySpeak()));
    }
    m_menu->addAction(LngTexts::lng_bottomarea_finishmeeting, this, SLOT(onMenuExit()));
    m_menu->addAction(m_preferSpeed ? LngTexts::lng_toparea_prefer_speed : LngTexts::lng_toparea_prefer_quality, this,
                      SLOT(screenShareQuality()));
    // 140 pixels hold the Chinese entries; a wider menu keeps its middle, and
    // so its arrow, under the button.
    const int menuWidth = std::max(scaledPixels(140), m_menu->widthForWholeTexts());
    // At scale 1 with a 70-pixel button, a 140 menu starts at -35 and a 180 menu at -55; both are
    // centred on 35, the button's middle.
    const int left = -(m_moreButton->width() / 2) - (menuWidth - scaledPixels(140)) / 2;
    m_menu->move(m_moreButton->mapToGlobal(QPoint(left, m_moreButton->height() + scaledPixels(15))));
    m_menu->setMenuWidth(menuWidth);
    m_menu->show();
}

void dockWidget::onMenuChat()
{
    // Requests the opposite of the current state; the flag itself is not changed here.
    if (IxoMeeting* window = getMainWindow())
        emit window->signal_OnPopChat(!m_chatPopped);
}

void dockWidget::onMenuShoweUserList()
{
    if (IxoMeeting* window = getMainWindow())
        emit window->signal_OnShowUserList(!m_userListPopped);
}

void dockWidget::onMenuShowVideo()
{
    if (isMeetingType14())
        return;
    if (IxoMeeting* window = getMainWindow())
        window->OnPopVedioArea(!m_videoPopped);
}

void dockWidget::onApplySpeak()
{
    const int own = getMyUserId();
    SharedRef<CUser> self = getUserById(own);
    CMeetingSession* session = getMeetingSession();
    if (!self || !session)
        return;
    // The status is read again because it may have changed since the menu opened. Waiting counts
    // like speaking: both lead to a cancel.
    if (getAudioStatus(self) != SpeakStatus::None)
        session->CancelSpeak(own);
    else
        session->RequestSpeak(own);
}

void dockWidget::onMenuExit()
{
    if (IxoMeeting* window = getMainWindow())
        window->confirmLeave(this);
}

// The flag stands for the choice the menu offers next, so it is used for the last field first and
// flipped afterwards.
void dockWidget::screenShareQuality()
{
    ScreenShareQuality quality{1280, 800, 15, m_preferSpeed ? 0 : 2};
    if (CMeetingSession* session = getMeetingSession())
        session->SetScreenShareQuality(&quality);
    m_preferSpeed = !m_preferSpeed;
}
