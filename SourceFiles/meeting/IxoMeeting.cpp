// The meeting window: construction and joining, the connect results, the
// multi-camera announcement, and the timers and web-service answers.

#include "IxoMeeting.h"
#include "IxoMeetingCommon.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "MeetingVocabulary.h"
#include "ScaleFactor.h"
#include "SlicedRun.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "VideoDevice.h"
#include "gui/BubbleWidget.h"
#include "gui/HSplitterBar.h"
#include "gui/HolderWindow.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/AVControlWidget.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockfullwidget.h"
#include "meeting/dockWidget.h"
#include "meeting/Frame.h"
#include "meeting/HideActionWidget.h"
#include "meeting/MaskWidget.h"
#include "meeting/MeetingRules.h"
#include "meeting/MeetingWebApi.h"
#include "meeting/menuArea.h"
#include "meeting/TitleWidget.h"
#include "meeting/ToolWidget.h"
#include "network/JsonReply.h"
#include "network/WebApiClient.h"
#include "platform/DebugOutput.h"
#include "platform/UrlOpener.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "video/videoareawidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimerEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace meetingwindow {

// Both flags are global and so outlive a window. The constructor resets them, and slotOnDisConnect
// uses g_kickedOut to tell a kick-out from an ordinary end of the meeting.
bool g_kickOutNoticesHonoured = true;
bool g_kickedOut = false;

// The length is passed with the pointer and counts UTF-8 bytes, not QString characters: a text of
// two Chinese characters gives 6.
TLVariant utf8String(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return TLVariant(TLString(bytes.constData(), bytes.size()));
}

// Appends the local user's id to the name, so "abc" for user 7 becomes "abc7" and two users never
// get the same id for one name.
QString ownShareId(const char* name)
{
    return QString::fromLatin1(name) + QString::number(getMyUserId());
}

// A question with two buttons, white title, 300 x 180, modal.
QMessageBoxEx* questionBox(QWidget* parent, const QString& text, const QString& sureText, const QString& cancelText)
{
    // The box is returned without being shown. Modality only takes effect when a window is shown,
    // so it is set here, ahead of the caller's show.
    auto* box = new QMessageBoxEx(parent, sureText, cancelText);
    box->setBoxSize(300, 180);
    box->setTitleBackground(QColor(255, 255, 255));
    box->setText(text);
    box->setModal(true);
    return box;
}

bool ownUserIsChairman()
{
    return isChairman(getSelfUser());
}

} // namespace meetingwindow

namespace {

// slotOnConnect compares results with these texts exactly. A result that matches none of the four
// is treated as a refusal and looked up in MeetingRules.
const char kConnectSuccess[] = "NetConnection.Connect.Success";
const char kConnectFailed[] = "NetConnection.Connect.Failed";
const char kConnectException[] = "NetConnection.Connect.Exception";
const char kConnectRoomLocked[] = "NetConnection.Connect.RoomLocked";

// Returns a reference to a function-local static, so setClock can assign to it and it exists from
// the first use on. While it is empty, nowSeconds reads the system clock.
std::function<qint64()>& clockSource()
{
    static std::function<qint64()> c;
    return c;
}

std::function<void(int)>& exitLoop()
{
    static std::function<void(int)> e;
    return e;
}

qint64 nowSeconds()
{
    // The first pair of brackets fetches the stored function, the second calls it. The system time
    // is cut to whole seconds: 1999 ms gives 1.
    return clockSource() ? clockSource()() : QDateTime::currentMSecsSinceEpoch() / 1000;
}

} // namespace

using namespace meetingwindow;

// ---------------------------------------------------------------------------
// Construction and joining

IxoMeeting::IxoMeeting()
    : TLWidget(nullptr, TLWidgetStyle(QColor(47, 54, 67)))
    , m_roomVideos(new SlicedRun(this))
{
    // A new meeting window starts a new meeting.
    g_kickOutNoticesHonoured = true;
    g_kickedOut = false;
    // Many of the window's controls are bare pictures: their tips show also
    // while another window (a pop-up, a floating video) holds the focus, or
    // before the window was ever activated, as without a window manager.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The title must exist before buildEditionLayout puts it in a row and connectOwnSignals
    // connects a signal to it.
    m_title = new TitleWidget(this);
    const QPixmap normal = themePixmap(QStringLiteral("#fullscreen-default"));
    const QPixmap hover = themePixmap(QStringLiteral("#fullscreen-hover"));
    TLButtonStyle fullScreenStyle;
    fullScreenStyle.images = TLStatePixmaps(normal, hover, normal, hover, normal, normal);
    m_fullScreenButton = new TLButton(this, fullScreenStyle);
    // Kinds run from 1 to 4 while the array starts at 0, so kind 4 is kept in m_frames[3].
    for (int kind = 1; kind <= 4; ++kind)
        m_frames[kind - 1] = new Frame(kind, this, nullptr);
    // Must come before buildEditionLayout, which places the data, video and menu areas and the
    // mask without checking that they exist.
    createWidget();
    if (isVersionType01()) {
        setWidgetStyle(TLWidgetStyle(QColor(238, 238, 238)));
        buildEditionLayout();
    }
    m_fullScreenButton->hide();
    m_fullScreenButton->setCheckable(true);
    // From here on the session reports its events to this window; the destructor takes the
    // registration back.
    if (CMeetingSession* session = getMeetingSession())
        session->SetEventSink(this);
    // Changing the flags hides a window that is already visible, so this is done before the window
    // is shown.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setMinimumSize(ownMinimumSize());
    followScreens();
    // Called directly because sig_OnLayoutChange is not connected to this slot until
    // connectOwnSignals has run.
    slotOnLayoutChange(MeetingLayout::VideoOnly);
    // Queued signals carry their arguments by registered type name. Without these lines a signal
    // with such an argument could not be delivered from another thread.
    qRegisterMetaType<uint32_t>("uint32_t");
    qRegisterMetaType<TLVariant>("TLVariant");
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<MeetingFile>("MeetingFile");
    qRegisterMetaType<wb_file>("wb_file");
    connectOwnSignals();
    // The answers must be connected before the first request goes out just below, or an early
    // answer would be lost.
    connectWebApi();
    m_mask->hide();
    showMask(LngTexts::lng_connect_getmeetinginfo);
    // An instant meeting that has an id is checked with the web service first, and
    // checkInstMeetingResult joins once the answer is good. An instant meeting without an id joins
    // at once like the others, with the launch password and user type.
    if (isInstantMeeting() && !getMeetingId().isEmpty())
        emit MeetingWebApi::instance()->checkInstMeeting(getMeetingId(), 1);
    else
        JoinMeeting(getPassword(), getUserType());
    setWindowTitle(QString(LngTexts::lng_mainwidget_titleandmeetingid).replace(QLatin1String("%1"), getMeetingId()));
    for (Frame* frame : m_frames)
        frame->show();
    // Raised again after the frames are shown, so that they do not cover the status text while the
    // meeting is being joined.
    m_mask->raise();
}

IxoMeeting::~IxoMeeting()
{
    // The session lets go of the window first, so no engine event can reach it while its parts are
    // being deleted.
    if (getMeetingSession())
        getMeetingSession()->SetEventSink(nullptr);
    // Deleting a child takes it off its parent's list, so the base destructor does not delete it
    // again. The two dock windows are created without a parent argument and depend on the deletes
    // here.
    delete m_title;
    for (Frame* frame : m_frames)
        delete frame;
    delete m_menuArea;
    delete m_dataArea;
    delete m_videoArea;
    delete m_dataScreenHolder;
    delete m_videoScreenHolder;
    delete m_dockWidget;
    delete m_dockFullWidget;
    delete m_hideAction;
    delete m_fullScreenButton;
    delete m_avControl;
    delete m_toolWidget;
    delete m_splitter;
    BubbleWidget::releaseInstance();
    MeetingWebApi::destroyInstance();
}

// Each part is made only while its pointer is null, so a second call adds nothing. The mask is
// made last because a new child is stacked above its older siblings.
void IxoMeeting::createWidget()
{
    stepMark(QStringLiteral("IxoMeeting::createWidget"));
    if (!m_menuArea)
        m_menuArea = new menuArea(this);
    if (!m_dataArea)
        m_dataArea = new dataareawidget(this);
    if (!m_videoArea)
        m_videoArea = new videoareawidget(this);
    if (!m_hideAction) {
        m_hideAction = new HideActionWidget(this);
        connect(m_hideAction, &HideActionWidget::sig_hideSidebar, this, &IxoMeeting::OnHideSidebar);
    }
    if (!m_mask)
        m_mask = new MaskWidget(this);
}

// A widget can hold only one layout, hence the guard flag. The title row lies on top; below it are
// the data column, the splitter and a right column 250 wide with video, AV controls and menu area.
void IxoMeeting::buildEditionLayout()
{
    if (m_editionLayoutBuilt)
        return;
    m_editionLayoutBuilt = true;
    if (!m_avControl)
        m_avControl = new AVControlWidget(this);
    if (!m_toolWidget)
        m_toolWidget = new ToolWidget(this);
    if (!m_splitter) {
        m_splitter = new HSplitterBar(this);
        m_splitter->setFixedWidth(10);
    }
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(0);
    m_title->setFixedHeight(scaledPixels(50));
    titleRow->addWidget(m_title);
    auto* toolRow = new QHBoxLayout();
    toolRow->setContentsMargins(8, 0, 0, 10);
    m_toolWidget->setFixedHeight(30);
    toolRow->addWidget(m_toolWidget);
    toolRow->addStretch();
    auto* dataColumn = new QGridLayout();
    dataColumn->setSpacing(0);
    // The data area spans rows 0 and 1, and the tool row is put into row 1 of the same column. The
    // tools therefore lie over the lower part of the data area instead of taking height from it.
    dataColumn->addWidget(m_dataArea, 0, 0, 2, 1);
    dataColumn->addLayout(toolRow, 1, 0);
    m_rightColumn = new QVBoxLayout();
    m_rightColumn->setSpacing(0);
    m_videoArea->setFixedSize(250, 375);
    m_avControl->setFixedSize(250, 37);
    m_menuArea->setFixedWidth(250);
    // Video and controls have fixed heights of 375 and 37, so what height remains in the column
    // goes to the menu area, of which only the width is fixed.
    m_rightColumn->addWidget(m_videoArea);
    m_rightColumn->addWidget(m_avControl);
    m_rightColumn->addWidget(m_menuArea);
    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->addLayout(dataColumn);
    body->addWidget(m_splitter);
    body->addSpacing(1);
    body->addLayout(m_rightColumn);
    auto* window = new QGridLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addLayout(titleRow, 0, 0);
    window->addLayout(body, 1, 0);
    // Shares the cell of the body, so the mask covers the whole meeting but leaves the title row
    // free to be used.
    window->addWidget(m_mask, 1, 0);
    m_videoArea->showFullScreenButton(false);
    // Stays hidden until slotOnConnect finds that the local user is the chairman.
    m_toolWidget->hide();
    // The side-bar toggle has no place in this layout (the splitter does its
    // work): left where it was made, it would lie over the title.
    m_hideAction->hide();
}

void IxoMeeting::connectOwnSignals()
{
    // OnConnect and OnDisConnect only emit a signal; the slots connected here do the window work.
    // With the default connection type a slot runs at once if the signal comes from the window's
    // own thread, and is queued to that thread otherwise.
    connect(this, &IxoMeeting::sig_OnConnect, this, &IxoMeeting::slotOnConnect);
    connect(this, &IxoMeeting::sig_OnDisConnect, this, &IxoMeeting::slotOnDisConnect);
    connect(this, &IxoMeeting::sig_OnUserIn, this, &IxoMeeting::slotOnUserIn);
    connect(this, &IxoMeeting::sig_OnUserOut, this, &IxoMeeting::slotOnUserOut);
    connect(this, &IxoMeeting::sig_OnPresentComplete, this, &IxoMeeting::slotOnPresentComplete);
    connect(this, &IxoMeeting::sig_OnSpeakChange, this, &IxoMeeting::slotOnSpeakChange);
    connect(this, &IxoMeeting::sig_OnUserPropertyChange, this, &IxoMeeting::slotOnUserPropertyChange);
    connect(this, &IxoMeeting::sig_OnChairManChange, this, &IxoMeeting::slotOnChairManChange);
    connect(this, &IxoMeeting::sig_OnHostChange, this, &IxoMeeting::slotOnHostChange);
    connect(this, &IxoMeeting::sig_OnLayoutChange, this, &IxoMeeting::slotOnLayoutChange);
    connect(this, &IxoMeeting::sig_OnKickOut, this, &IxoMeeting::slotOnKickOut);
    connect(this, &IxoMeeting::sig_onServerRecordChange, this, &IxoMeeting::slotOnServerRecordChange);
    connect(this, &IxoMeeting::sig_OnVideoDeviceChanged, this, &IxoMeeting::OnVideoDeviceChange);
    connect(this, &IxoMeeting::sig_OnRemotePubMsg, this, &IxoMeeting::slotOnRemotePubMsg);
    connect(this, &IxoMeeting::sig_OnRemoteDelMsg, this, &IxoMeeting::slotOnRemoteDelMsg);
    connect(this, &IxoMeeting::sig_OnCallClientFunction, this, &IxoMeeting::slotOnCallClientFunction);
    connect(this, &IxoMeeting::sig_showFileCabinet, m_title, &TitleWidget::onBtnClickFileCabinet);
    connect(this, &IxoMeeting::sig_clearData, this, &IxoMeeting::onClearWidget);
    connect(this, &IxoMeeting::sig_checkhiddensidebar, this, &IxoMeeting::setHideBarVisible);
    connect(m_fullScreenButton, &TLButton::clicked, this, &IxoMeeting::onIxoFullScreen);
}

void IxoMeeting::connectWebApi()
{
    // Requests are signals of the same object, emitted elsewhere in this class, and these
    // connections bring the answers back. A new kind of request therefore needs its result
    // connected here too.
    WebApiClient* api = MeetingWebApi::instance();
    connect(api, &WebApiClient::getInviteUsersResult, this, &IxoMeeting::getInviteUsersInfo);
    connect(api, &WebApiClient::getStreamUsersResult, this, &IxoMeeting::getStreamUsersInfo);
    connect(api, &WebApiClient::getOnlineNumberResult, this, &IxoMeeting::getOnlineNumberInfo);
    connect(api, &WebApiClient::checkInstMeetingResult, this, &IxoMeeting::checkInstMeetingResult);
    connect(api, &WebApiClient::getStorageSizeResult, this, &IxoMeeting::getStorageSizeResult);
    connect(api, &WebApiClient::sig_GetReplyStudents, this, &IxoMeeting::onGetReplyStudents);
    connect(api, &WebApiClient::sig_UpdateStudentReply, this, &IxoMeeting::onUpdateStudentReply);
}

void IxoMeeting::showMask(const QString& text)
{
    // Before the mask exists this does nothing. Raising it each time keeps it above siblings that
    // were created or raised since the last call.
    if (!m_mask)
        return;
    m_mask->showStatus(text);
    m_mask->show();
    m_mask->raise();
}

// Only starts the join; the outcome is handled in slotOnConnect. Without a session the method
// returns and the mask keeps the connecting text.
void IxoMeeting::JoinMeeting(QString meetingpwd, int userrole)
{
    stepMark(QStringLiteral("IxoMeeting::JoinMeeting"));
    showMask(LngTexts::lng_connect_connecting);
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    // These byte arrays are named locals because the session gets raw pointers into them: a
    // temporary would be gone before the call that uses its data.
    const QByteArray meetingId = getMeetingId().toUtf8();
    const QByteArray password = meetingpwd.toUtf8();
    const QByteArray host = getServerHost().toUtf8();
    const QByteArray nickname = getNickName().toUtf8();
    const QByteArray headUrl = getHeadUrl().toUtf8();
    TLVariant options(TLVariantType_Object);
    options["m_HideSelf"] = isHideMe();
    options["m_MutliCameraEnable"] = isMultiStreamActive();
    options["m_headurl"] = TLString(headUrl.constData(), headUrl.size());
    session->JoinMeeting(host.constData(), getServerPort(), nickname.constData(), meetingId.constData(),
                         password.constData(), getThirdId(), userrole, options);
}

void IxoMeeting::checkInstMeetingResult(int result, int meetingID)
{
    // The id from the answer must be stored before joining, since JoinMeeting reads it through
    // getMeetingId. The join then uses an empty password and role 0. A result other than 0 leaves
    // its number on the mask and does not join.
    if (result == 0) {
        setMeetingId(QString::number(meetingID));
        JoinMeeting(QString(), 0);
        return;
    }
    showMask(QStringLiteral("检查会议失败,Error: %1").arg(result));
}

// ---------------------------------------------------------------------------
// Connect results

void IxoMeeting::OnConnect(QString result, int id)
{
    // On success the meeting info is stored and the cameras are announced before the signal goes
    // out, so receivers find both done. Any other result is passed on untouched.
    if (result == QLatin1String(kConnectSuccess)) {
        if (CMeetingSession* session = getMeetingSession())
            setMeetingInfo(session->GetMeetingInfo());
        if (!isFixedProfileMeetingType())
            announceCameras();
    }
    emit sig_OnConnect(result, id);
}

// Runs after every successful connect, so also after a reconnect. That is why the dock windows are
// created only once and the clock timer is started only when it is not running.
void IxoMeeting::showConnectedMeeting()
{
    if (!m_dockWidget)
        m_dockWidget = new dockWidget();
    m_dockWidget->hide();
    if (!m_dockFullWidget) {
        m_dockFullWidget = new dockfullwidget();
        // The board is handed over by native window id. QWidget::find returns null if no widget of
        // this process has that id.
        if (WhiteBroad* board = m_dataArea->getWhiteBroad())
            m_dockFullWidget->followBoard(QWidget::find(board->GetWnd()));
    }
    m_dockFullWidget->hide();
    emit MeetingWebApi::instance()->getStreamUsers();
    // The invitees who have not joined, for the attendee list and the
    // meeting summary.
    emit MeetingWebApi::instance()->getInviteUsers();
    emit sig_CheckMeetingComplete();
    // An instant meeting opens with video only, whatever layout the meeting itself gives. Other
    // meetings use their own.
    emit sig_OnLayoutChange(isInstantMeeting() ? MeetingLayout::VideoOnly : getMeetingLayout());
    // The tab is selected only if the link has both a name and an address.
    if (!getLinkName().isEmpty() && !getLinkUrl().isEmpty())
        emit m_dataArea->syncTabCurSel(10);
    emit MeetingWebApi::instance()->getStorageSize();
    m_mask->hideOptional();
    m_mask->statusLabel()->setText(LngTexts::lng_connect_connect_success);
    m_mask->hide();
    // Ticks once a second. An end time of 0 means no limit here, so no timer is started for it.
    if (isFeatureSwitch07() && getEndTime() != 0 && m_clockTimer == -1)
        m_clockTimer = startTimer(1000);
    // The first online count is asked for after 5 seconds; each good answer then sets the next
    // interval.
    if (isFixedProfileMeetingType())
        restartOnlineCountTimer(5000);
}

void IxoMeeting::slotOnConnect(QString sResult, int)
{
    if (sResult == QLatin1String(kConnectSuccess)) {
        if (!isFixedProfileMeetingType()) {
            // The role held in the session replaces the user type given at launch. This has to
            // come before the chairman check below, which reads it through getUserType.
            if (SharedRef<CUser> self = getSelfUser())
                setUserType(self->GetRole());
            if (isVersionType01() && m_toolWidget && getUserType() == UserRole::Chairman)
                m_toolWidget->show();
        }
        addUserId(getMyUserId());
        // Only the creator of a fixed-profile meeting publishes the meeting type to the room.
        if (isFixedProfileMeetingType() && !isNotMeetingCreator()) {
            TLVariant body;
            body["type"] = getMeetingType();
            if (CMeetingSession* session = getMeetingSession())
                session->PubMsg(RoomMsg::BroadcastType, 0, 0, "", "", body);
        }
        // Laying the window out for the meeting takes a while. The engine
        // has queued the room's presence right behind this result, and
        // answering it (the chair taken) needs only what is set above: the
        // rest runs after that answer, or before any other engine event.
        if (CMeetingSession* session = getMeetingSession()) {
            // The work may run after the window is gone. The guarded pointer is then null and the
            // work does nothing; a captured this would dangle.
            QPointer<IxoMeeting> window(this);
            session->runBeforeNextEvent([window] {
                if (window)
                    window->showConnectedMeeting();
            });
            // Makes sure the deferred work also runs when no further engine event comes. Being
            // queued, it waits for the event loop and does not run inside this slot.
            QMetaObject::invokeMethod(session, &CMeetingSession::runPendingWork, Qt::QueuedConnection);
        } else {
            showConnectedMeeting();
        }
    } else if (sResult == QLatin1String(kConnectFailed)) {
        showMask(LngTexts::lng_connect_connect_failed);
        m_mask->showRetryLine();
    } else if (sResult == QLatin1String(kConnectException)) {
        // The old meeting's content is cleared before the reconnect line is offered. Stopping the
        // timers also sets their ids back to -1, which lets the next successful connect start the
        // clock again.
        m_presentComplete = false;
        emit sig_clearData();
        showMask(LngTexts::lng_connect_connect_exception);
        m_mask->showReconnectLine();
        stopMeetingTimers();
    } else if (sResult == QLatin1String(kConnectRoomLocked)) {
        showMask(LngTexts::lng_connect_connect_locked);
    } else {
        // The refusal gives the text and two independent offers, so a result may bring the
        // password prompt, the retry line, both or neither.
        const MeetingRules::Refusal refusal = MeetingRules::refusal(sResult);
        showMask(refusal.text);
        if (refusal.askPassword)
            m_mask->askPassword();
        if (refusal.retryLine)
            m_mask->showRetryLine();
    }
}

void IxoMeeting::OnDisConnect(int code)
{
    emit sig_OnDisConnect(code);
}

// After a kick-out the application keeps running, and the flag is used up so that the next
// disconnect ends it as usual. Otherwise the jump page is opened first, because the exit comes
// right after it.
void IxoMeeting::slotOnDisConnect(int)
{
    g_kickOutNoticesHonoured = true;
    if (g_kickedOut) {
        g_kickedOut = false;
        return;
    }
    if (isVersionType01())
        openJumpAddress();
    if (exitLoop())
        exitLoop()(0);
    else
        QCoreApplication::exit(0);
}

void IxoMeeting::openJumpAddress()
{
    const QString jump = getJumpUrl();
    if (jump.isEmpty())
        return;
    // Built from the file and page open at this moment together with the user's type and third id,
    // so it must be called while those are still set.
    const QString address =
        MeetingRules::jumpAddress(jump, m_currentFileId, m_currentPageId, getUserType(), getThirdId());
    // The address comes from the start link: only a web page is opened, and
    // only through the desktop's browser, never as a command.
    if (!MeetingRules::isWebAddress(address)) {
        qWarning("jump address ignored: only http and https addresses are opened");
        return;
    }
    // Strict parsing gives an invalid QUrl for a malformed address instead of trying to repair it.
    UrlOpener::instance()->open(QUrl(address, QUrl::StrictMode));
}

// The function must return seconds since the epoch, as it is compared with the meeting's end time.
// An empty function brings the system clock back. The setting is static and so holds for later
// windows too.
void IxoMeeting::setClock(std::function<qint64()> c)
{
    clockSource() = std::move(c);
}

// Replaces the call to QCoreApplication::exit at a disconnect and gets the exit code, which is 0
// there. An empty function restores the normal exit.
void IxoMeeting::setApplicationExit(std::function<void(int)> e)
{
    exitLoop() = std::move(e);
}

// ---------------------------------------------------------------------------
// Multi-camera announcement

void IxoMeeting::announceCameras()
{
    // Nothing is announced unless multi-stream is on, a session and a video device exist, and at
    // least one camera is found.
    if (!isMultiStreamActive())
        return;
    CMeetingSession* session = getMeetingSession();
    VideoDevice* device = session ? session->GetVideoDevice() : nullptr;
    if (!device || device->GetCameraCount() <= 0)
        return;
    device->EnableMultiCamera(1);
    // The count is read again here, so the list is built from the number the device reports with
    // multi-camera mode on.
    const int count = device->GetCameraCount();
    const QString group = QStringLiteral("multiStream");
    const QString defaultSetting =
        Utilities::GetConfigValue(group, QStringLiteral("m_DefaultCamera"), QString()).toString();
    SharedRef<CUser> self = getSelfUser();
    const QString nickname = self ? QString::fromUtf8(self->GetName()) : getNickName();
    // The rule asks for each camera's setting by index through the callback: index 1 reads the key
    // videoIndex1, and a missing key gives an empty text.
    TLVariant cameras = MeetingRules::cameraList(
        count, defaultSetting,
        [&](int i) {
            return Utilities::GetConfigValue(group, QStringLiteral("videoIndex") + QString::number(i), QString())
                .toString();
        },
        nickname);
    if (cameras.Size() > 0) {
        TLVariant properties;
        properties["m_MutliCamera"] = cameras;
        const int own = getMyUserId();
        // The list goes out as a user property and is also set for the local user in the session.
        // Only then is the change signalled, so receivers can already read it.
        session->SetUserProperty(properties, own);
        session->SetUserCameraList(own, cameras, 0);
        emit sig_OnCameraChange(own);
    }
    // An empty setting or -1 leaves the settings widget alone. A text that is no number converts
    // to 0 and does update it.
    if (!defaultSetting.isEmpty() && defaultSetting.toInt() != -1)
        m_title->updateSettingWidget();
}

// ---------------------------------------------------------------------------
// Timers and web results

void IxoMeeting::timerEvent(QTimerEvent* event)
{
    // A stopped timer has the id -1, which no running timer uses, so it cannot match. Timers that
    // are not this class's own go to the base class.
    const int id = event->timerId();
    if (id == m_clockTimer)
        meetingClockTick();
    else if (id == m_onlineTimer)
        onlineCountTick();
    else if (id == m_storageTimer)
        storageCheckTick();
    else
        TLWidget::timerEvent(event);
}

void IxoMeeting::meetingClockTick()
{
    if (!isFeatureSwitch07())
        return;
    // Widened to 64 bits before subtracting, so the difference cannot overflow. An end time of
    // 1000 at second 940 leaves 60, and the rule decides whether that moment gets a tip; an empty
    // text shows none.
    const qint64 remaining = qint64(getEndTime()) - nowSeconds();
    if (remaining > 0) {
        const QString text = MeetingRules::meetingTimeTip(remaining);
        if (!text.isEmpty())
            tip(text);
        return;
    }
    // Reached when the time left is 0 or less. The timers are stopped here, or the next tick would
    // leave the meeting again a second later.
    if (CMeetingSession* session = getMeetingSession())
        session->LeaveMeeting();
    stopMeetingTimers();
    m_presentComplete = false;
    showMask(LngTexts::lng_mask_meetingend);
    emit sig_clearData();
}

void IxoMeeting::onlineCountTick()
{
    emit MeetingWebApi::instance()->getOnlineNumber();
}

void IxoMeeting::storageCheckTick()
{
    // While the server records, every tick asks for the storage size. Otherwise the counter goes
    // 1, 2, 3 and only the third tick asks, then it starts from 0.
    ++m_storageTicks;
    if (m_serverRecording || m_storageTicks > 2) {
        emit MeetingWebApi::instance()->getStorageSize();
        m_storageTicks = 0;
    }
}

void IxoMeeting::stopMeetingTimers()
{
    // Works on the addresses of the members so that the ids themselves become -1. The rest of the
    // class reads -1 as not running, and a second call finds nothing to kill.
    for (int* id : {&m_clockTimer, &m_onlineTimer, &m_storageTimer}) {
        if (*id != -1) {
            killTimer(*id);
            *id = -1;
        }
    }
}

void IxoMeeting::restartOnlineCountTimer(int interval)
{
    // A timer from startTimer cannot change its interval, so the old one is killed and a new one
    // takes its place. Without the kill both would run and the first id would be lost.
    if (m_onlineTimer != -1)
        killTimer(m_onlineTimer);
    m_onlineTimer = startTimer(interval);
    m_onlineInterval = interval;
}

void IxoMeeting::getOnlineNumberInfo(QByteArray reply)
{
    if (reply.isEmpty())
        return;
    QVariantMap answer;
    // An unreadable reply, an empty object or a result other than 0 is dropped without a message.
    // The invitee and stream answers below are checked in the same way.
    if (!JsonReply::parseObject(reply, &answer) || answer.isEmpty()
        || JsonReply::toInt(answer.value(QStringLiteral("result"))) != 0)
        return;
    const QVariantList list = answer.value(QStringLiteral("onlinenum")).toList();
    if (list.isEmpty())
        return;
    // Only the first entry of the list is used for the count.
    const int num = JsonReply::toInt(list.first().toMap().value(QStringLiteral("num")));
    emit sig_getOnlineNumACK(num);
    // An answer that arrives after the meeting ended must not start polling
    // again.
    if (m_onlineTimer != -1)
        restartOnlineCountTimer(MeetingRules::onlineCountInterval(num));
}

void IxoMeeting::getStorageSizeResult(int result, qlonglong remaining, qlonglong total)
{
    // A failed answer leaves the last known figures in place and signals nothing.
    if (result != 0)
        return;
    m_storageResult = result;
    m_storageRemaining = remaining;
    m_storageTotal = total;
    emit sig_getStorageSizeResult(0, remaining, total);
    if (MeetingRules::mustStopServerRecord(m_serverRecording, ownUserIsChairman(), remaining)) {
        // Cleared at once, without waiting for the server, because the flag is an input of the
        // rule above and the next storage answer passes through it again.
        m_serverRecording = false;
        if (CMeetingSession* session = getMeetingSession())
            session->StopServerRecord();
        tip(LngTexts::lng_ixomeeting_file_storage_limitrecord);
    }
}

void IxoMeeting::reduceStorageSize(qint64 bytes)
{
    // Until a storage answer has given a positive total there is nothing to reduce. Afterwards the
    // remaining size is adjusted locally and signalled like a real answer, without asking the web
    // service.
    if (m_storageTotal <= 0)
        return;
    m_storageRemaining = MeetingRules::reduceRemaining(m_storageRemaining, bytes);
    emit sig_getStorageSizeResult(0, m_storageRemaining, m_storageTotal);
}

void IxoMeeting::getInviteUsersInfo(QByteArray reply)
{
    if (reply.isEmpty())
        return;
    QVariantMap answer;
    if (!JsonReply::parseObject(reply, &answer) || answer.isEmpty()
        || JsonReply::toInt(answer.value(QStringLiteral("result"))) != 0)
        return;
    const QVariantList list = answer.value(QStringLiteral("meetinguser")).toList();
    for (const QVariant& item : list) {
        const QVariantMap entry = item.toMap();
        const int receiveId = JsonReply::toInt(entry.value(QStringLiteral("receiveid")));
        // The local user is in the meeting already and must not be listed as an absentee.
        if (receiveId == getThirdId())
            continue;
        auto* user = new CUserEx();
        user->SetType(UserKind::Invited);
        // An invitee who has not joined gets the negated id: receiveid 42 becomes user id -42,
        // while the third id stays 42. The sign keeps such entries apart from users with positive
        // ids.
        user->SetUserId(-receiveId);
        user->SetThirdId(receiveId);
        user->SetName((JsonReply::toText(entry.value(QStringLiteral("firstname"))) + LngTexts::lng_user_not_login)
                          .toUtf8()
                          .toStdString());
        // Added before the signal, so a receiver that looks the id up finds the user.
        CUserMgrEx::instance()->addUser(user);
        emit sig_OnUserIn(-receiveId);
    }
}

void IxoMeeting::getStreamUsersInfo(QByteArray reply)
{
    if (reply.isEmpty())
        return;
    QVariantMap answer;
    if (!JsonReply::parseObject(reply, &answer) || answer.isEmpty()
        || JsonReply::toInt(answer.value(QStringLiteral("result"))) != 0)
        return;
    const QVariantList list = answer.value(QStringLiteral("stream")).toList();
    for (const QVariant& item : list) {
        const QVariantMap entry = item.toMap();
        const int streamId = JsonReply::toInt(entry.value(QStringLiteral("streamid")));
        // A stream is entered as a user of its own kind under its stream id, with the video flag
        // set from the start.
        auto* user = new CUserEx();
        user->SetType(UserKind::Stream);
        user->SetUserId(streamId);
        user->SetName(JsonReply::toText(entry.value(QStringLiteral("streamname"))).toUtf8().toStdString());
        user->SetVideoFlag(true);
        CUserMgrEx::instance()->addUser(user);
        emit sig_OnUserIn(streamId);
    }
}

void IxoMeeting::getMeetingFilesInfo(QByteArray)
{
}

void IxoMeeting::onGetReplyStudents(QList<int> ids)
{
    // Passes the web answer on as a signal of the window, so receivers need no connection to the
    // web API object.
    emit sig_GetReplyStudents(ids);
}

void IxoMeeting::onUpdateStudentReply(int thirdId)
{
    emit sig_UpdateStudentReply(thirdId);
}
