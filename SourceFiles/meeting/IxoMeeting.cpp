#include "IxoMeeting.h"

#include "AppAccessors.h"
#include "Application.h"
#include "CMeetingSession.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "UserProperties.h"
#include "Utilities.h"
#include "VideoDevice.h"
#include "ScaleFactor.h"
#include "SlicedRun.h"
#include "gui/BubbleWidget.h"
#include "gui/HSplitterBar.h"
#include "gui/LngTexts.h"
#include "gui/PopUpWindow.h"
#include "gui/QMessageBoxEx.h"
#include "meeting/AVControlWidget.h"
#include "meeting/DataBtnWidget.h"
#include "meeting/Frame.h"
#include "meeting/HideActionWidget.h"
#include "meeting/MaskWidget.h"
#include "meeting/MeetingRules.h"
#include "meeting/MeetingWebApi.h"
#include "meeting/WindowLayout.h"
#include "meeting/RenameDlg.h"
#include "meeting/TitleWidget.h"
#include "meeting/ToolWidget.h"
#include "meeting/dataareawidget.h"
#include "meeting/dockWidget.h"
#include "meeting/dockfullwidget.h"
#include "meeting/DataAreaRules.h"
#include "meeting/menuArea.h"
#include "network/WebSocketManger.h"
#include "platform/CompanionWindow.h"
#include "platform/DebugOutput.h"
#include "platform/UrlOpener.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "video/BannerMgr.h"
#include "video/VideoBtnWidget.h"
#include "video/videoareawidget.h"

#include <QGuiApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QScreen>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimerEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <iterator>

namespace {

const char kConnectSuccess[] = "NetConnection.Connect.Success";
const char kConnectFailed[] = "NetConnection.Connect.Failed";
const char kConnectException[] = "NetConnection.Connect.Exception";
const char kConnectRoomLocked[] = "NetConnection.Connect.RoomLocked";

// Longest time the room's videos are opened for in one go; the tile that is
// being opened when it runs out still finishes.
constexpr qint64 kTileSliceMs = 10;

// Shared with the leave confirmation: a kick-out after a confirmed leave is
// not shown, and the disconnection after a kick-out keeps the window open.
bool g_kickOutNoticesHonoured = true;
bool g_kickedOut = false;
// The hands-up question on screen, if any.
QPointer<QMessageBoxEx> g_handsUpBox;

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
    return clockSource() ? clockSource()() : QDateTime::currentMSecsSinceEpoch() / 1000;
}

int scaled(double v)
{
    return int(v * scaleFactor);
}

// Engine values arrive as const references; reading a member through
// operator[] needs a copy of its own.
int intOf(TLVariant value, const char* key)
{
    return value == TLVariantType_Object && value.HasKey(key) ? Utilities::VariantToInt(value[key]) : 0;
}

bool boolOf(TLVariant value, const char* key)
{
    if (value != TLVariantType_Object || !value.HasKey(key))
        return false;
    return bool(value[key]);
}

QString textOf(TLVariant value, const char* key)
{
    return value == TLVariantType_Object && value.HasKey(key) ? Utilities::VariantToQString(value[key]) : QString();
}

bool boolValue(TLVariant value)
{
    return bool(value);
}

int intValue(TLVariant value)
{
    return Utilities::VariantToInt(value);
}

TLVariant utf8String(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return TLVariant(TLString(bytes.constData(), bytes.size()));
}

QString ownShareId(const char* name)
{
    return QString::fromLatin1(name) + QString::number(getMyUserId());
}

// A question with two buttons, white title, 300 x 180, modal.
QMessageBoxEx* questionBox(QWidget* parent, const QString& text, const QString& sureText, const QString& cancelText)
{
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

} // namespace

// ---------------------------------------------------------------------------
// Construction and joining

IxoMeeting::IxoMeeting()
    : TLWidget(nullptr, TLWidgetStyle(QColor(47, 54, 67)))
    , m_roomVideos(new SlicedRun(kTileSliceMs, this))
{
    // A new meeting window starts a new meeting.
    g_kickOutNoticesHonoured = true;
    g_kickedOut = false;
    m_title = new TitleWidget(this);
    const QPixmap normal = themePixmap(QStringLiteral("#fullscreen-default"));
    const QPixmap hover = themePixmap(QStringLiteral("#fullscreen-hover"));
    TLButtonStyle fullScreenStyle;
    fullScreenStyle.images = TLStatePixmaps(normal, hover, normal, hover, normal, normal);
    m_fullScreenButton = new TLButton(this, fullScreenStyle);
    for (int kind = 1; kind <= 4; ++kind)
        m_frames[kind - 1] = new Frame(kind, this, nullptr);
    createWidget();
    if (isVersionType01()) {
        setWidgetStyle(TLWidgetStyle(QColor(238, 238, 238)));
        buildEditionLayout();
    }
    m_fullScreenButton->hide();
    m_fullScreenButton->setCheckable(true);
    if (CMeetingSession* session = getMeetingSession())
        session->SetEventSink(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setMinimumSize(scaled(1190), scaled(741));
    slotOnLayoutChange(2);
    qRegisterMetaType<uint32_t>("uint32_t");
    qRegisterMetaType<TLVariant>("TLVariant");
    qRegisterMetaType<QList<int>>("QList<int>");
    qRegisterMetaType<MeetingFile>("MeetingFile");
    qRegisterMetaType<wb_file>("wb_file");
    connectOwnSignals();
    connectWebApi();
    m_mask->hide();
    showMask(LngTexts::lng_connect_getmeetinginfo);
    if (isInstantMeeting() && !getMeetingId().isEmpty())
        MeetingWebApi::request("checkInstMeeting", Q_ARG(QString, getMeetingId()), Q_ARG(int, 1));
    else
        JoinMeeting(getPassword(), getUserType());
    setWindowTitle(QString(LngTexts::lng_mainwidget_titleandmeetingid).replace(QLatin1String("%1"), getMeetingId()));
    for (Frame* frame : m_frames)
        frame->show();
    m_mask->raise();
}

IxoMeeting::~IxoMeeting()
{
    if (getMeetingSession())
        getMeetingSession()->SetEventSink(nullptr);
    delete m_title;
    for (Frame* frame : m_frames)
        delete frame;
    delete m_menuArea;
    delete m_dataArea;
    delete m_videoArea;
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
    m_title->setFixedHeight(scaled(50));
    titleRow->addWidget(m_title);
    auto* toolRow = new QHBoxLayout();
    toolRow->setContentsMargins(8, 0, 0, 10);
    m_toolWidget->setFixedHeight(30);
    toolRow->addWidget(m_toolWidget);
    toolRow->addStretch();
    auto* dataColumn = new QGridLayout();
    dataColumn->setSpacing(0);
    dataColumn->addWidget(m_dataArea, 0, 0, 2, 1);
    dataColumn->addLayout(toolRow, 1, 0);
    m_rightColumn = new QVBoxLayout();
    m_rightColumn->setSpacing(0);
    m_videoArea->setFixedSize(250, 375);
    m_avControl->setFixedSize(250, 37);
    m_menuArea->setFixedWidth(250);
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
    window->addWidget(m_mask, 1, 0);
    m_videoArea->showFullScreenButton(false);
    m_toolWidget->hide();
}

void IxoMeeting::connectOwnSignals()
{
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
    QObject* api = MeetingWebApi::instance();
    if (!api)
        return;
    connect(api, SIGNAL(getInviteUsersResult(QByteArray)), this, SLOT(getInviteUsersInfo(QByteArray)));
    connect(api, SIGNAL(getStreamUsersResult(QByteArray)), this, SLOT(getStreamUsersInfo(QByteArray)));
    connect(api, SIGNAL(getOnlineNumberResult(QByteArray)), this, SLOT(getOnlineNumberInfo(QByteArray)));
    connect(api, SIGNAL(checkInstMeetingResult(int,int)), this, SLOT(checkInstMeetingResult(int,int)));
    connect(api, SIGNAL(getStorageSizeResult(int,qlonglong,qlonglong)), this,
            SLOT(getStorageSizeResult(int,qlonglong,qlonglong)));
    connect(api, SIGNAL(sig_GetReplyStudents(QList<int>)), this, SLOT(onGetReplyStudents(QList<int>)));
    connect(api, SIGNAL(sig_UpdateStudentReply(int)), this, SLOT(onUpdateStudentReply(int)));
}

void IxoMeeting::showMask(const QString& text)
{
    if (!m_mask)
        return;
    m_mask->showStatus(text);
    m_mask->show();
    m_mask->raise();
}

void IxoMeeting::JoinMeeting(QString meetingpwd, int userrole)
{
    stepMark(QStringLiteral("IxoMeeting::JoinMeeting"));
    showMask(LngTexts::lng_connect_connecting);
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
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
    if (result == QLatin1String(kConnectSuccess)) {
        if (CMeetingSession* session = getMeetingSession())
            setMeetingInfo(session->GetMeetingInfo());
        if (!isFixedProfileMeetingType())
            announceCameras();
    }
    emit sig_OnConnect(result, id);
}

void IxoMeeting::slotOnConnect(QString sResult, int)
{
    if (sResult == QLatin1String(kConnectSuccess)) {
        if (!isFixedProfileMeetingType()) {
            if (SharedRef<CUser> self = getSelfUser())
                setUserType(self->GetRole());
            if (isVersionType01() && m_toolWidget && getUserType() == 1)
                m_toolWidget->show();
        }
        addUserId(getMyUserId());
        if (!m_dockWidget)
            m_dockWidget = new dockWidget();
        m_dockWidget->hide();
        if (!m_dockFullWidget)
            m_dockFullWidget = new dockfullwidget();
        m_dockFullWidget->hide();
        MeetingWebApi::request("getStreamUsers");
        // The invitees who have not joined, for the attendee list and the
        // meeting summary.
        MeetingWebApi::request("getInviteUsers");
        emit sig_CheckMeetingComplete();
        emit sig_OnLayoutChange(isInstantMeeting() ? 2 : getMeetingLayout());
        if (isFixedProfileMeetingType() && !isNotMeetingCreator()) {
            TLVariant body;
            body["type"] = getMeetingType();
            if (CMeetingSession* session = getMeetingSession())
                session->PubMsg("broadcasttype", 0, 0, "", "", body);
        }
        if (!getLinkName().isEmpty() && !getLinkUrl().isEmpty())
            emit m_dataArea->syncTabCurSel(10);
        MeetingWebApi::request("getStorageSize");
        m_mask->hideOptional();
        m_mask->statusLabel()->setText(LngTexts::lng_connect_connect_success);
        m_mask->hide();
        if (isFeatureSwitch07() && getEndTime() != 0 && m_clockTimer == -1)
            m_clockTimer = startTimer(1000);
        if (isFixedProfileMeetingType())
            restartOnlineCountTimer(5000);
    } else if (sResult == QLatin1String(kConnectFailed)) {
        showMask(LngTexts::lng_connect_connect_failed);
        m_mask->showRetryLine();
    } else if (sResult == QLatin1String(kConnectException)) {
        m_presentComplete = false;
        emit sig_clearData();
        showMask(LngTexts::lng_connect_connect_exception);
        m_mask->showReconnectLine();
        stopMeetingTimers();
    } else if (sResult == QLatin1String(kConnectRoomLocked)) {
        showMask(LngTexts::lng_connect_connect_locked);
    } else {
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
    const QString address =
        MeetingRules::jumpAddress(jump, m_currentFileId, m_currentPageId, getUserType(), getThirdId());
    // The address comes from the start link: only a web page is opened, and
    // only through the desktop's browser, never as a command.
    if (!MeetingRules::isWebAddress(address)) {
        qWarning("jump address ignored: only http and https addresses are opened");
        return;
    }
    UrlOpener::instance()->open(QUrl(address, QUrl::StrictMode));
}

void IxoMeeting::setClock(std::function<qint64()> c)
{
    clockSource() = std::move(c);
}

void IxoMeeting::setApplicationExit(std::function<void(int)> e)
{
    exitLoop() = std::move(e);
}

// ---------------------------------------------------------------------------
// Multi-camera announcement

void IxoMeeting::announceCameras()
{
    if (!isMultiStreamActive())
        return;
    CMeetingSession* session = getMeetingSession();
    VideoDevice* device = session ? session->GetVideoDevice() : nullptr;
    if (!device || device->GetCameraCount() <= 0)
        return;
    device->EnableMultiCamera(1);
    const int count = device->GetCameraCount();
    const QString group = QStringLiteral("multiStream");
    const QString defaultSetting =
        Utilities::GetConfigValue(group, QStringLiteral("m_DefaultCamera"), QString()).toString();
    SharedRef<CUser> self = getSelfUser();
    const QString nickname = self ? QString::fromUtf8(self->GetName()) : getNickName();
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
        session->SetUserProperty(properties, own);
        session->SetUserCameraList(own, cameras, 0);
        emit sig_OnCameraChange(own);
    }
    if (!defaultSetting.isEmpty() && defaultSetting.toInt() != -1)
        m_title->updateSettingWidget();
}

// ---------------------------------------------------------------------------
// Engine events

void IxoMeeting::OnUserIn(int userId)
{
    SharedRef<CUser> user = getUserById(userId);
    if (!user)
        return;
    if (getHideSelf(user)) {
        makeUserAvatar(userId);
        return;
    }
    addUserId(userId);
    emit sig_OnUserIn(userId);
    if (isInstantMeeting())
        sendCompanionMessage(CompanionWindow::kUserIn, getUserIdCount());
}

void IxoMeeting::OnUserOut(int userId)
{
    SharedRef<CUser> user = getUserById(userId);
    if (user && getHideSelf(user)) {
        forgetUserAvatar(userId);
        return;
    }
    removeUserId(userId);
    emit sig_OnUserOut(userId);
    if (isInstantMeeting())
        sendCompanionMessage(CompanionWindow::kUserOut, getUserIdCount());
}

void IxoMeeting::OnPresentComplete()
{
    if (isFeatureSwitch21()) {
        TLVariant options;
        options["hassip"] = 1;
        if (CMeetingSession* session = getMeetingSession())
            session->SetSipOptions(options);
    }
    emit sig_OnPresentComplete();
}

void IxoMeeting::OnUserPropertyChange(int userId, const TLVariant& properties)
{
    emit sig_OnUserPropertyChange(userId, properties);
}

void IxoMeeting::OnSpeakChange(int userId, int status)
{
    emit sig_OnSpeakChange(userId, status);
}

void IxoMeeting::OnSpeakModeChange(int mode)
{
    if (isFixedProfileMeetingType() || isVersionType01())
        return;
    tip(mode != 0 ? LngTexts::sys_tip_contolspeaker_mode : LngTexts::sys_tip_speaker_mode);
}

void IxoMeeting::OnControlModeChange(int mode)
{
    if (isFixedProfileMeetingType() || isVersionType01())
        return;
    tip(mode != 0 ? LngTexts::sys_tip_contoldo_mode : LngTexts::sys_tip_freedo_mode);
}

void IxoMeeting::OnRecordModeChange(int mode)
{
    if (isFixedProfileMeetingType() || isVersionType01())
        return;
    tip(mode != 0 ? LngTexts::sys_tip_contolrecord_mode : LngTexts::sys_tip_record_mode);
}

void IxoMeeting::OnSyncVideoModeChange(bool on, bool automatic)
{
    if (isVersionType01())
        return;
    // The room's videos are now chosen by the chairman.
    if (on)
        m_roomVideos->cancel();
    emit sig_OnSyncVideoModeChange(on, automatic);
}

void IxoMeeting::OnSyncWatchVideo(int userId, int videoId, bool watch)
{
    traceOutput(QStringLiteral("ixo onSyncWatchVideo,user id: %1, bwatch: %2.\n").arg(userId).arg(watch ? 1 : 0));
    emit sig_OnSyncWatchVideo(userId, videoId, watch);
    SharedRef<CUser> user = getUserById(userId);
    if (!user)
        return;
    if (watch)
        m_syncWatch.insert(user->GetThirdId(), userId);
    else
        m_syncWatch.remove(user->GetThirdId());
}

void IxoMeeting::OnChairManChange(int previousChairman, int newChairman)
{
    emit sig_OnChairManChange(previousChairman, newChairman);
}

void IxoMeeting::OnLayoutChange(int layout)
{
    emit sig_OnLayoutChange(layout);
}

void IxoMeeting::OnLockRoomChange(bool locked)
{
    emit sig_OnLockRoomChange(locked);
}

void IxoMeeting::OnMainVideo(int userId, int videoId, bool on)
{
    emit sig_OnMainVideo(userId, videoId, on);
}

void IxoMeeting::OnHostChange(int userId, int status)
{
    emit sig_OnHostChange(userId, status);
    refreshUserTile(userId, true);
}

void IxoMeeting::OnReceiveTextMsg(int first, int second, QString text, const TLVariant& extra, QString secondText)
{
    emit sig_OnReceiveTextMsg(first, second, text, extra, secondText);
}

void IxoMeeting::OnKickOut(int reason)
{
    emit sig_OnKickOut(reason);
}

void IxoMeeting::OnAppShareMsg(int userId, bool started)
{
    handleAppShare(userId, started);
}

void IxoMeeting::OnTelStatus(QString text, int status)
{
    emit signal_OnTelStatus(text, status);
}

void IxoMeeting::OnCallClientFunction(QString name, int callerUserId, const TLVariant& parameter)
{
    emit sig_OnCallClientFunction(name, callerUserId, parameter);
}

void IxoMeeting::OnServerRecordChange(bool started, int userId, int videoId)
{
    emit sig_onServerRecordChange(started, userId, videoId);
}

void IxoMeeting::OnMediaShareMsg(int userId, bool started)
{
    handleMediaShareStarted(userId, started);
}

void IxoMeeting::OnRemotePubMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                                const TLVariant& body)
{
    emit sig_OnRemotePubMsg(name, scope, userId, msgId, assocMsgId, body);
}

void IxoMeeting::OnRemoteDelMsg(QString name, int scope, int userId, QString msgId, QString assocMsgId,
                                const TLVariant& body)
{
    emit sig_OnRemoteDelMsg(name, scope, userId, msgId, assocMsgId, body);
}

void IxoMeeting::OnMicVolumeReport(int volume)
{
    emit sig_OnMicVolumeReport(volume);
}

int IxoMeeting::releaseTarget(int userId) const
{
    if (userId == 0)
        return getMyUserId();
    bool isNumber = false;
    const int meetingNumber = getMeetingId().toInt(&isNumber);
    if (isNumber && userId == meetingNumber && isNotMeetingCreator())
        return m_broadcaster;
    return userId;
}

void IxoMeeting::OnReleaseWidget(int userId, int videoId)
{
    emit sig_OnReleaseWidget(releaseTarget(userId), videoId);
}

void IxoMeeting::OnVideoSizeChanged(int userId, int videoId, int width, int height)
{
    emit sig_OnVideoSizeChanged(releaseTarget(userId), videoId, width, height);
}

void IxoMeeting::OnVideoDeviceChanged(int deviceIndex, bool added)
{
    emit sig_OnVideoDeviceChanged(deviceIndex, added);
}

void IxoMeeting::onLog(QString text)
{
    QMessageLogger("SourceFiles\\ixomeeting", __LINE__, Q_FUNC_INFO).debug("\"%s\"", qUtf8Printable(text));
}

void IxoMeeting::OnFocusUserChange(bool set, int userId, int videoId)
{
    if (set) {
        m_focus.moveTo(userId, videoId);
    } else {
        m_focus.clear();
    }
    if (m_focus.prevUserId != 0)
        emit peerUpdated(m_focus.prevUserId, m_focus.prevVideoId, false);
    emit peerUpdated(userId, videoId, false);
}

void IxoMeeting::OnVideoForSipChange(bool set, int userId, int videoId)
{
    if (set) {
        m_sip.moveTo(userId, videoId);
        m_sipOn = true;
    } else {
        m_sip.clear();
        m_sipOn = false;
    }
    if (m_sip.prevUserId != 0)
        emit peerUpdated(m_sip.prevUserId, m_sip.prevVideoId, false);
    emit peerUpdated(userId, videoId, false);
}

// ---------------------------------------------------------------------------
// The window's own handling of the relayed events

void IxoMeeting::sendCompanionMessage(unsigned message, long lParam)
{
    CompanionWindow::send(LngTexts::lng_mainwidget_title, message, 0, lParam);
}

void IxoMeeting::tip(const QString& text)
{
    emit sig_addSysTipMsg(text);
}

void IxoMeeting::refreshTile(int userId, int videoId, bool needSort)
{
    emit peerUpdated(userId, videoId, needSort);
}

void IxoMeeting::refreshUserTile(int userId, bool needSort)
{
    if (SharedRef<CUser> user = getUserById(userId))
        refreshTile(userId, getDefaultCameraIndex(user), needSort);
}

bool IxoMeeting::videoAreaHasRoom() const
{
    return m_videoArea->getVideoCount() < getMaxVideo();
}

void IxoMeeting::openVideoIfRoom(int userId)
{
    SharedRef<CUser> user = getUserById(userId);
    if (user && user->HasVideo() && !getHideSelf(user))
        emit signal_controlVideo(userId, getDefaultCameraIndex(user), true);
}

void IxoMeeting::slotOnUserIn(int userID)
{
    if (!m_presentComplete || isFixedProfileMeetingType())
        return;
    SharedRef<CUser> user = getUserById(userID);
    if (user && isFeatureSwitch23() && getMeetingSession() && getMeetingSession()->GetSyncVideoMode() == 0
        && videoAreaHasRoom()) {
        if (isVersionType01() && m_videoArea->getVideoCount() > 1)
            return;
        openVideoIfRoom(userID);
    }
    SharedRef<CUser> self = getSelfUser();
    if (self && user && user->GetType() == 7 && self->GetRole() == 1 && !m_sipOn)
        updateVideoForSip();
}

void IxoMeeting::slotOnUserOut(int userID)
{
    if (m_webShareOwner != 0 && userID == m_webShareOwner) {
        m_webShareOwner = 0;
        m_dataArea->showUrl(QString());
    }
    if (m_broadcaster != 0 && userID == m_broadcaster)
        handleBroadcastEnded(userID);
    CMeetingSession* session = getMeetingSession();
    if (getUserType() == 1 && isFeatureSwitch21() && session && session->HasTelCalls() && !m_sipOn)
        updateVideoForSip();
    if (!isVersionType01() || m_videoArea->getVideoCount() > 1)
        return;
    const std::vector<int> ids = getUserIdList();
    for (int id : ids) {
        const int shown = m_videoArea->getVideoCount();
        if (shown >= getMaxVideo() || shown > 1)
            break;
        if (id == getMyUserId())
            continue;
        SharedRef<CUser> user = getUserById(id);
        if (!user)
            break;
        const int camera = getDefaultCameraIndex(user);
        if (user->HasVideo() && !isCameraWatched(user, camera))
            emit signal_controlVideo(id, camera, true);
    }
}

void IxoMeeting::slotOnPresentComplete()
{
    m_presentComplete = true;
    CMeetingSession* session = getMeetingSession();
    const int own = getMyUserId();
    if (session && getUserType() == 1)
        session->ChangeChairman(own);
    if (isVersionType01()) {
        if (session && getUserType() == 0)
            session->RequestControl(own);
        else if (getUserType() == 1 && !m_pageShown && getFileId() > 0 && getPageId() > 0)
            m_launchPage = true;
    }
    if (isInstantMeeting())
        sendCompanionMessage(CompanionWindow::kPresenceComplete, getUserIdCount());
    sendCompanionMessage(CompanionWindow::kMeetingId, getMeetingId().toLong());
    SharedRef<CUser> self = getSelfUser();
    if (isFixedProfileMeetingType() && !isNotMeetingCreator()) {
        if (session)
            session->RequestControl(own);
        const int type = getMeetingType();
        if ((type == 12 || type == 13) && self)
            emit signal_controlVideo(own, getDefaultCameraIndex(self), true);
        else if (type == 14)
            startAppShare();
        return;
    }
    if (!isFeatureSwitch23() || getUserType() == 2)
        return;
    if (session && session->GetSyncVideoMode() == 0)
        openVideosOfRoom();
    if (session && session->GetSpeakMode() != 1 && self && self->HasAudio() && !getHideSelf(self))
        session->RequestSpeak(own);
}

bool IxoMeeting::isOpeningRoomVideos() const
{
    return m_roomVideos->isRunning();
}

void IxoMeeting::openVideosOfRoom()
{
    const int own = getMyUserId();
    const std::vector<int>& present = getUserIdList();
    std::deque<int> ids{own};
    std::copy_if(present.begin(), present.end(), std::back_inserter(ids), [own](int id) { return id != own; });
    // Each tile costs a native window and a new layout: the room's tiles open
    // a slice at a time after the presence is handled, so a full room never
    // holds the window up for long.
    m_roomVideos->start(std::move(ids), [this, own](int id) {
        if (id == own) {
            SharedRef<CUser> self = getSelfUser();
            if (self && self->HasVideo() && videoAreaHasRoom())
                emit signal_controlVideo(own, getDefaultCameraIndex(self), true);
            return true;
        }
        if (!videoAreaHasRoom() || (isVersionType01() && m_videoArea->getVideoCount() > 1))
            return false;
        openVideoIfRoom(id);
        return true;
    });
}

void IxoMeeting::slotOnSpeakChange(int userID, int)
{
    refreshUserTile(userID, true);
}

void IxoMeeting::slotOnUserPropertyChange(int userID, TLVariant property)
{
    const bool renamed = property.HasKey("m_NickName");
    if (renamed)
        makeUserAvatar(userID);
    if (property.HasKey("m_MutliCamera")) {
        emit sig_OnCameraChange(userID);
        return;
    }
    refreshUserTile(userID, renamed);
}

void IxoMeeting::stopOwnShares()
{
    if (m_dockWidget && m_dockWidget->isVisible()) {
        stopAppShare();
        tip(LngTexts::sys_tip_stop_sharesreen);
    }
    if (isOwnWebShare()) {
        stopWebShare();
        tip(LngTexts::sys_tip_stop_shareweb);
    }
    if (isOwnMediaShare()) {
        stopOwnMediaShare();
        tip(LngTexts::sys_tip_stop_sharemedia);
    }
}

void IxoMeeting::slotOnChairManChange(int oldChairMan, int newChairMan)
{
    if (isFixedProfileMeetingType())
        return;
    if (std::find(getUserIdList().begin(), getUserIdList().end(), newChairMan) == getUserIdList().end())
        return;
    const int own = getMyUserId();
    SharedRef<CUser> chairman = getUserById(newChairMan);
    if (newChairMan != own && chairman && chairman->GetName() && *chairman->GetName() && !isVersionType01())
        tip(QString(LngTexts::sys_tip_chairman_change).replace(QLatin1String("%1"), QString::fromUtf8(chairman->GetName())));
    CMeetingSession* session = getMeetingSession();
    if (newChairMan == own && isFeatureSwitch21() && session && session->HasTelCalls() && !m_sipOn)
        updateVideoForSip();
    if (newChairMan == own && m_launchPage) {
        emit sig_OnLocalPageChange(getFileId(), getPageId(), own);
        m_launchPage = false;
    }
    if (oldChairMan == own && newChairMan != own && getControlStatus(getSelfUser()) != 1)
        stopOwnShares();
}

void IxoMeeting::slotOnHostChange(int userID, int status)
{
    if (isFixedProfileMeetingType())
        return;
    if (userID != getMyUserId()) {
        SharedRef<CUser> user = getUserById(userID);
        if (!user || !user->GetName() || !*user->GetName() || isVersionType01())
            return;
        const QString name = QString::fromUtf8(user->GetName());
        if (status == 1)
            tip(QString(LngTexts::sys_tip_change_doc).replace(QLatin1String("%1"), name));
        else if (status == 0)
            tip(QString(LngTexts::sys_tip_release_mainspeaker).replace(QLatin1String("%1"), name));
        return;
    }
    if (status == 0 && !ownUserIsChairman())
        stopOwnShares();
}

void IxoMeeting::slotOnKickOut(int reason)
{
    if (!g_kickOutNoticesHonoured)
        return;
    QString text;
    if (reason != 0)
        text = LngTexts::lng_mask_accountlogined_message;
    else
        text = isVersionType01() ? LngTexts::lng_mask_class_over : LngTexts::lng_mask_kickout_message;
    g_kickedOut = true;
    if (CMeetingSession* session = getMeetingSession())
        session->LeaveMeeting();
    stopMeetingTimers();
    showMask(text);
    emit sig_clearData();
}

void IxoMeeting::slotOnServerRecordChange(bool start, int recorduserID, int)
{
    m_serverRecording = start;
    if (!isFixedProfileMeetingType() && recorduserID == getMyUserId())
        tip(LngTexts::sys_tip_serverrecord);
}

void IxoMeeting::OnVideoDeviceChange(int, bool added)
{
    SharedRef<CUser> self = getSelfUser();
    CMeetingSession* session = getMeetingSession();
    if (!self || !session || getUserType() == 2)
        return;
    VideoDevice* device = session->GetVideoDevice();
    const int cameras = device ? device->GetCameraCount() : 0;
    const bool hasVideo = self->HasVideo();
    if ((added && !hasVideo) || (!added && hasVideo && cameras == 0)) {
        TLVariant properties;
        properties["m_HasVideo"] = added;
        session->SetUserProperty(properties, getMyUserId());
        refreshTile(getMyUserId(), 0, false);
    }
}

void IxoMeeting::switchFullScreensOff()
{
    // Only a full screen that is on is left: leaving re-lays the window out
    // and would pull an area back from the second screen.
    if (m_videoArea->isFullScreen())
        m_videoArea->fullScreenClicked(false);
    if (m_dataArea->isFullScreen())
        m_dataArea->fullScreenClicked(false);
}

void IxoMeeting::handleMediaShareStarted(int userId, bool started)
{
    switchFullScreensOff();
    emit sig_OnMediaShareMsg(userId, started);
    m_mediaShareOwner = started ? userId : 0;
}

void IxoMeeting::handleAppShare(int userId, bool started)
{
    switchFullScreensOff();
    if (!started) {
        emit sig_OnAppShareMsg(userId, false);
        m_appShareOwner = 0;
        return;
    }
    const int own = getMyUserId();
    if (userId == own) {
        emit sig_shareAppResult(m_appShareOwner);
        CMeetingSession* session = getMeetingSession();
        if (m_appShareOwner != 0) {
            if (session) {
                const QByteArray id = ownShareId("StartAppShare").toLatin1();
                session->DelRoomMsg("StartAppShare", -2, own, id.constData(), "", nullptr);
            }
        } else {
            hide();
            if (m_dockWidget)
                m_dockWidget->show();
            if (session)
                session->ConfirmAppShare(1);
        }
        return;
    }
    if (m_appShareOwner == 0) {
        // Recorded first: the data area's layout change asks whether another
        // user shares, and without document sharing only that shows it.
        m_appShareOwner = userId;
        emit sig_OnAppShareMsg(userId, true);
    }
}

// ---------------------------------------------------------------------------
// Room messages

void IxoMeeting::withdrawShare(const char* name)
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    const QByteArray id = ownShareId(name).toLatin1();
    session->DelRoomMsg(name, -2, getMyUserId(), id.constData(), "", nullptr);
}

void IxoMeeting::handleBroadcastEnded(int userId)
{
    m_broadcaster = 0;
    const int type = getMeetingType();
    if (type == 12 || type == 13)
        emit signal_controlVideo(userId, 0, false);
    else if (type == 14)
        handleAppShare(userId, false);
    else if (type == 11 && getMeetingSession())
        getMeetingSession()->CloseBroadcast();
    emit sig_broadcast(false);
    slotOnLayoutChange(0);
}

void IxoMeeting::slotOnRemotePubMsg(QString name, int, int associatedUserID, QString, QString, TLVariant body)
{
    const int own = getMyUserId();
    if (name == QLatin1String("DataCurSel")) {
        emit m_dataArea->syncTabCurSel(intValue(body));
    } else if (name == QLatin1String("StartMediaShare")) {
        if (associatedUserID == own) {
            emit sig_shareMediaResult(m_mediaShareOwner);
            if (m_mediaShareOwner == 0) {
                emit sig_OnMediaShareAction(true, Utilities::VariantToQString(body));
                m_mediaShareOwner = own;
            } else if (m_mediaShareOwner != own) {
                withdrawShare("StartMediaShare");
            }
        } else if (m_mediaShareOwner == 0 || m_mediaShareOwner == own) {
            if (m_mediaPlaying)
                stopOwnMediaShare();
            handleMediaShareStarted(associatedUserID, true);
        }
    } else if (name == QLatin1String("StartWebShare")) {
        switchFullScreensOff();
        if (associatedUserID == own) {
            emit sig_shareWebResult(m_webShareOwner);
            if (m_webShareOwner == 0) {
                m_webShareOwner = own;
                emit sig_showShareWebBtn(true);
                if (m_layout == 2)
                    slotOnLayoutChange(1);
            } else if (m_webShareOwner != own) {
                withdrawShare("StartWebShare");
            }
        } else if (m_webShareOwner == 0) {
            m_webShareOwner = associatedUserID;
            emit sig_showShareWebBtn(true);
        }
    } else if (name == QLatin1String("ShowWebPage")) {
        const QString address = Utilities::VariantToQString(body);
        // The address is shown in the embedded browser of every client, so
        // only web pages are accepted from the room.
        if (!MeetingRules::isWebAddress(address)) {
            qWarning("ShowWebPage ignored: not an http or https address");
            return;
        }
        if (m_layout == 2)
            slotOnLayoutChange(1);
        // Only the sharer's pages are followed, and the sharer does not
        // follow its own: that would navigate again and publish again.
        if (m_webShareOwner != 0 && associatedUserID == m_webShareOwner && !isOwnWebShare())
            m_dataArea->showUrl(address);
    } else if (name == QLatin1String("broadcasttype")) {
        if (isFixedProfileMeetingType())
            applyMeetingType(intOf(body, "type"));
    } else if (name == QLatin1String("startbroadcast")) {
        m_broadcaster = associatedUserID;
        const int type = getMeetingType();
        if (type == 12 || type == 13)
            emit signal_controlVideo(m_broadcaster, 0, true);
        else if (type == 14)
            handleAppShare(m_broadcaster, true);
        else if (type == 11 && getMeetingSession())
            getMeetingSession()->ShowBroadcast(0);
        emit sig_broadcast(true);
        slotOnLayoutChange(0);
    } else if (name == QLatin1String("sharpsChange")) {
        return;
    } else if (name == QLatin1String("ShowPage")) {
        m_pageShown = true;
    } else if (name == QLatin1String("FeedBack")) {
        emit sig_feedBack(intOf(body, "status"), associatedUserID);
    } else if (name == QLatin1String("ChangeName")) {
        if (associatedUserID != own)
            return;
        RenameDlg* dialog = RenameDlg::openForSelf(textOf(body, "srcName"), intOf(body, "index"));
        dialog->setName(textOf(body, "name"));
        dialog->apply();
    } else if (name == QLatin1String("AddBanner")) {
        if (associatedUserID != own)
            return;
        const int index = intOf(body, "index");
        BannerMgr::getInstance()->setBannerInfo(index, BannerInfo::fromVariant(body));
        BannerMgr::getInstance()->applyBanner(index);
    } else if (name == QLatin1String("MoveCamera")) {
        if (associatedUserID == own)
            handleMoveCamera("OnRemotePubMsg", associatedUserID, body);
    } else if (name == QLatin1String("HideSidebar")) {
        m_hideAction->setUserListHidden(boolValue(body));
    } else if (name == QLatin1String("VideoFullScreen")) {
        emit sig_videoFullScreen(intOf(body, "userId"), intOf(body, "index"), boolOf(body, "fullScreen"));
    } else if (name == QLatin1String("SyncVideoLayout")) {
        emit sig_onVideoLayout(intOf(body, "mode"), boolOf(body, "vertical"));
    } else if (name == QLatin1String("ChangeWhitebd")) {
        emit sig_onChangeWhitebd(boolOf(body, "toMain"), intOf(body, "userId"), intOf(body, "vid"));
    } else if (name == QLatin1String("WhitebdFullscreen")) {
        emit sig_whitebdFullscreen(boolValue(body));
    }
}

void IxoMeeting::slotOnRemoteDelMsg(QString name, int, int associatedUserID, QString, QString, TLVariant)
{
    if (name == QLatin1String("StartWebShare")) {
        switchFullScreensOff();
        m_webShareOwner = 0;
        m_dataArea->showUrl(QString());
        emit sig_showShareWebBtn(false);
    } else if (name == QLatin1String("startbroadcast")) {
        handleBroadcastEnded(associatedUserID);
    }
}

// ---------------------------------------------------------------------------
// Client functions

void IxoMeeting::slotOnCallClientFunction(QString funcName, int fromId, TLVariant param)
{
    handleClientFunction(funcName, fromId, param);
}

void IxoMeeting::OnInvoke(QString name, QString json)
{
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    const int fromId = object.value(QStringLiteral("__index__value__1")).toInt();
    const QJsonValue value = object.value(QStringLiteral("__index__value__2"));
    TLVariant param;
    if (value.isBool()) {
        param = TLVariant(value.toBool());
    } else if (value.isObject()) {
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            const QByteArray key = it.key().toUtf8();
            if (it.value().isBool())
                param[key.constData()] = it.value().toBool();
            else if (it.value().isDouble())
                param[key.constData()] = it.value().toInt();
            else
                param[key.constData()] = utf8String(it.value().toString());
        }
    }
    handleClientFunction(name, fromId, param);
}

void IxoMeeting::handleClientFunction(const QString& name, int fromId, const TLVariant& param)
{
    if (name == QLatin1String("ClientFunc_FileChange")) {
        handleFileChange(fromId, param);
    } else if (name == QLatin1String("ClientFunc_MoveCamera")) {
        handleMoveCamera("ClientFunc_MoveCamera", fromId, param);
    } else if (name == QLatin1String("ClientFunc_HandsUp") || name == QLatin1String("ClientFunc_StopHands")) {
        // Only the chairman polls the room; anybody else's poll would put a
        // question before every attendee.
        if (!isRoomChairman(fromId)) {
            qWarning("%s from user %d ignored: not the chairman", qPrintable(name), fromId);
            return;
        }
        if (name == QLatin1String("ClientFunc_HandsUp")) {
            handleHandsUp(fromId);
        } else if (g_handsUpBox) {
            QMessageBoxEx* box = g_handsUpBox;
            g_handsUpBox = nullptr;
            box->clickClose(false);
        }
    } else if (name == QLatin1String("ClientFunc_HandsUpACK")) {
        const bool accepted = boolValue(param);
        if (SharedRef<CUser> caller = getUserById(fromId)) {
            const QString text = accepted ? LngTexts::sys_tip_handsupresult1 : LngTexts::sys_tip_handsupresult2;
            tip(QString(text).replace(QLatin1String("%1"), QString::fromUtf8(caller->GetName())));
        }
        emit signal_HandsUp(accepted);
    }
}

void IxoMeeting::handleFileChange(int fromId, const TLVariant& param)
{
    const int fileId = intOf(param, "fileid");
    const bool isDel = boolOf(param, "isdel");
    if (isDel) {
        // Only the chairman or whoever announced the file may remove it from
        // everybody's list.
        if (!isRoomChairman(fromId) && m_fileAnnouncers.value(fileId, 0) != fromId) {
            qWarning("file removal of %d ignored: user %d neither chairs nor announced it", fileId, fromId);
            return;
        }
        m_fileAnnouncers.remove(fileId);
        emit sig_OnFileChange(fileId, true, QString(), intOf(param, "filesize"), QString(), QString(), 0);
        return;
    }
    if (!m_fileAnnouncers.contains(fileId))
        m_fileAnnouncers.insert(fileId, fromId);
    emit sig_OnFileChange(fileId, false, textOf(param, "filename"), intOf(param, "filesize"),
                          textOf(param, "fileurl"), textOf(param, "sender"), 0);
}

void IxoMeeting::handleMoveCamera(const char* origin, int fromId, const TLVariant& param)
{
    SharedRef<CUser> self = getSelfUser();
    // The camera is the local user's: others move it only while they are
    // allowed to, and a client function only from the chairman or a user
    // with control of the room.
    if (!getAllowVideoControl(self)) {
        qWarning("%s ignored: camera control by others is not allowed", origin);
        return;
    }
    if (qstrcmp(origin, "ClientFunc_MoveCamera") == 0) {
        if (!isRoomChairman(fromId) && getControlStatus(getUserById(fromId)) != 1) {
            qWarning("ClientFunc_MoveCamera from user %d ignored: neither chairman nor in control", fromId);
            return;
        }
    }
    const int index = intOf(param, "index");
    const int type = intOf(param, "type");
    qDebug() << origin << "dir = " << type << "index = " << index;
    if (CMeetingSession* session = getMeetingSession())
        session->MoveCamera(index, type);
}

bool IxoMeeting::isRoomChairman(int userId) const
{
    CMeetingSession* session = getMeetingSession();
    return isChairman(getUserById(userId)) || (session && session->roomState().chairman == userId);
}

void IxoMeeting::handleHandsUp(int fromId)
{
    QMessageBoxEx* box = questionBox(this, LngTexts::lng_ixomeeting_msgbox_handsup, LngTexts::lng_ixomeeting_msgbox_ok,
                                     LngTexts::lng_ixomeeting_msgbox_cancel);
    g_handsUpBox = box;
    const int result = box->exec() == 1 ? 1 : 0;
    if (g_handsUpBox == box)
        g_handsUpBox = nullptr;
    box->deleteLater();
    if (CMeetingSession* session = getMeetingSession())
        session->CallClientFunction("ClientFunc_HandsUpACK", fromId, TLVariant(result));
}

// ---------------------------------------------------------------------------
// Timers and web results

void IxoMeeting::timerEvent(QTimerEvent* event)
{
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
    const qint64 remaining = qint64(getEndTime()) - nowSeconds();
    if (remaining > 0) {
        const QString text = MeetingRules::meetingTimeTip(remaining);
        if (!text.isEmpty())
            tip(text);
        return;
    }
    if (CMeetingSession* session = getMeetingSession())
        session->LeaveMeeting();
    stopMeetingTimers();
    m_presentComplete = false;
    showMask(LngTexts::lng_mask_meetingend);
    emit sig_clearData();
}

void IxoMeeting::onlineCountTick()
{
    MeetingWebApi::request("getOnlineNumber");
}

void IxoMeeting::storageCheckTick()
{
    ++m_storageTicks;
    if (m_serverRecording || m_storageTicks > 2) {
        MeetingWebApi::request("getStorageSize");
        m_storageTicks = 0;
    }
}

void IxoMeeting::stopMeetingTimers()
{
    for (int* id : {&m_clockTimer, &m_onlineTimer, &m_storageTimer}) {
        if (*id != -1) {
            killTimer(*id);
            *id = -1;
        }
    }
}

void IxoMeeting::restartOnlineCountTimer(int interval)
{
    if (m_onlineTimer != -1)
        killTimer(m_onlineTimer);
    m_onlineTimer = startTimer(interval);
    m_onlineInterval = interval;
}

void IxoMeeting::getOnlineNumberInfo(QByteArray reply)
{
    if (reply.isEmpty())
        return;
    const QJsonObject answer = QJsonDocument::fromJson(reply).object();
    if (answer.isEmpty() || answer.value(QStringLiteral("result")).toVariant().toInt() != 0)
        return;
    const QJsonArray list = answer.value(QStringLiteral("onlinenum")).toArray();
    if (list.isEmpty())
        return;
    const int num = list.first().toObject().value(QStringLiteral("num")).toVariant().toInt();
    emit sig_getOnlineNumACK(num);
    // An answer that arrives after the meeting ended must not start polling
    // again.
    if (m_onlineTimer != -1)
        restartOnlineCountTimer(MeetingRules::onlineCountInterval(num));
}

void IxoMeeting::getStorageSizeResult(int result, qlonglong remaining, qlonglong total)
{
    if (result != 0)
        return;
    m_storageResult = result;
    m_storageRemaining = remaining;
    m_storageTotal = total;
    emit sig_getStorageSizeResult(0, remaining, total);
    if (MeetingRules::mustStopServerRecord(m_serverRecording, ownUserIsChairman(), remaining)) {
        m_serverRecording = false;
        if (CMeetingSession* session = getMeetingSession())
            session->StopServerRecord();
        tip(LngTexts::lng_ixomeeting_file_storage_limitrecord);
    }
}

void IxoMeeting::reduceStorageSize(qint64 bytes)
{
    if (m_storageTotal <= 0)
        return;
    m_storageRemaining = MeetingRules::reduceRemaining(m_storageRemaining, bytes);
    emit sig_getStorageSizeResult(0, m_storageRemaining, m_storageTotal);
}

void IxoMeeting::getInviteUsersInfo(QByteArray reply)
{
    if (reply.isEmpty())
        return;
    const QJsonObject answer = QJsonDocument::fromJson(reply).object();
    if (answer.isEmpty() || answer.value(QStringLiteral("result")).toVariant().toInt() != 0)
        return;
    const QJsonArray list = answer.value(QStringLiteral("meetinguser")).toArray();
    for (const QJsonValue& item : list) {
        const QJsonObject entry = item.toObject();
        const int receiveId = entry.value(QStringLiteral("receiveid")).toVariant().toInt();
        if (receiveId == getThirdId())
            continue;
        auto* user = new CUserEx();
        user->SetType(20);
        user->SetUserId(-receiveId);
        user->SetThirdId(receiveId);
        user->SetName((entry.value(QStringLiteral("firstname")).toVariant().toString() + LngTexts::lng_user_not_login)
                          .toUtf8()
                          .toStdString());
        CUserMgrEx::instance()->addUser(user);
        emit sig_OnUserIn(-receiveId);
    }
}

void IxoMeeting::getStreamUsersInfo(QByteArray reply)
{
    if (reply.isEmpty())
        return;
    const QJsonObject answer = QJsonDocument::fromJson(reply).object();
    if (answer.isEmpty() || answer.value(QStringLiteral("result")).toVariant().toInt() != 0)
        return;
    const QJsonArray list = answer.value(QStringLiteral("stream")).toArray();
    for (const QJsonValue& item : list) {
        const QJsonObject entry = item.toObject();
        const int streamId = entry.value(QStringLiteral("streamid")).toVariant().toInt();
        auto* user = new CUserEx();
        user->SetType(21);
        user->SetUserId(streamId);
        user->SetName(entry.value(QStringLiteral("streamname")).toVariant().toString().toUtf8().toStdString());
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
    emit sig_GetReplyStudents(ids);
}

void IxoMeeting::onUpdateStudentReply(int thirdId)
{
    emit sig_UpdateStudentReply(thirdId);
}

// ---------------------------------------------------------------------------
// Leaving and clearing

bool IxoMeeting::confirmLeave(QWidget* parent)
{
    QMessageBoxEx* box = questionBox(parent, LngTexts::lng_ixomeeting_msgBox_isexittext,
                                     LngTexts::lng_ixomeeting_msgbox_surebtn, LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    const int result = box->exec();
    box->deleteLater();
    if (result != 1)
        return false;
    if (WebSocketManger* server = getWebSocketManager())
        server->stopServer();
    if (isFixedProfileMeetingType() && !isNotMeetingCreator() && m_broadcaster == getMyUserId()
        && m_broadcaster != 0)
        stopBroadcast();
    CMeetingSession* session = getMeetingSession();
    if (session && getUserType() == 1 && isKickOthersAfterLeaving())
        session->KickOut(0);
    g_kickOutNoticesHonoured = false;
    if (session)
        session->LeaveMeeting();
    m_title->stopLivePush();
    stopMeetingTimers();
    QDir(appDirPath + QStringLiteral("talvo")).removeRecursively();
    return true;
}

void IxoMeeting::closeEvent(QCloseEvent* event)
{
    confirmLeave(this);
    event->ignore();
}

void IxoMeeting::onClearWidget()
{
    if (m_dockWidget && m_dockWidget->isVisible())
        stopAppShare();
    if (isOwnWebShare())
        stopWebShare();
    if (isOwnMediaShare()) {
        m_mediaPlaying = false;
        emit sig_OnMediaShareAction(false, QString());
        m_mediaShareOwner = 0;
    }
    m_appShareOwner = 0;
    m_webShareOwner = 0;
    m_roomVideos->cancel();
    m_focus.clear();
    m_sip.clear();
    m_sipOn = false;
    m_currentFileId = 0;
    m_currentPageId = 1;
    m_mediaPlaying = false;
    m_syncWatch.clear();
}

// ---------------------------------------------------------------------------
// Services for the panels

bool IxoMeeting::isDockWidgetVisible() const
{
    return m_dockWidget && m_dockWidget->isVisible();
}

void IxoMeeting::setUserListPopped(bool popped)
{
    if (m_dockWidget)
        m_dockWidget->setUserListPopped(popped);
}

void IxoMeeting::setChatPopped(bool popped)
{
    if (m_dockWidget)
        m_dockWidget->setChatPopped(popped);
}

bool IxoMeeting::isOwnWebShare() const
{
    return m_webShareOwner != 0 && m_webShareOwner == getMyUserId();
}

bool IxoMeeting::isOtherWebShare() const
{
    return m_webShareOwner != 0 && m_webShareOwner != getMyUserId();
}

bool IxoMeeting::isOwnMediaShare() const
{
    return m_mediaShareOwner != 0 && m_mediaShareOwner == getMyUserId();
}

bool IxoMeeting::isOtherMediaShare() const
{
    return m_mediaShareOwner != 0 && m_mediaShareOwner != getMyUserId();
}

bool IxoMeeting::isOtherAppShare() const
{
    return m_appShareOwner != 0 && m_appShareOwner != getMyUserId();
}

void IxoMeeting::startWebShare()
{
    CMeetingSession* session = getMeetingSession();
    if (!session)
        return;
    const QByteArray id = ownShareId("StartWebShare").toLatin1();
    TLVariant body;
    session->PubRoomMsg("StartWebShare", -1, getMyUserId(), id.constData(), "", &body);
}

void IxoMeeting::stopWebShare()
{
    m_webShareOwner = 0;
    if (CMeetingSession* session = getMeetingSession()) {
        const QByteArray id = ownShareId("StartWebShare").toLatin1();
        TLVariant body;
        session->DelRoomMsg("StartWebShare", 0, getMyUserId(), id.constData(), "", &body);
    }
    emit sig_showShareWebBtn(false);
}

void IxoMeeting::startAppShare()
{
    if (isFixedProfileMeetingType()) {
        hide();
        if (m_dockWidget)
            m_dockWidget->show();
        return;
    }
    if (CMeetingSession* session = getMeetingSession()) {
        const QByteArray id = ownShareId("StartAppShare").toLatin1();
        session->PubMsg("StartAppShare", -1, getMyUserId(), id.constData(), "", TLVariant());
    }
}

void IxoMeeting::stopAppShare()
{
    if (CMeetingSession* session = getMeetingSession())
        session->StopAppShare();
    m_appShareOwner = 0;
    if (m_dockWidget)
        m_dockWidget->hide();
    OnPopVedioArea(false);
    if (isFeatureSwitch14())
        emit signal_OnPopChat(false);
    if (isFeatureSwitchCombo())
        emit signal_OnShowUserList(false);
    emit sig_initTabWidget();
    slotOnLayoutChange(m_layout);
    showMaximized();
    raise();
}

void IxoMeeting::startMediaShare(const QString& path)
{
    if (!DataAreaRules::isAudioOnly(path, m_localMediaTypes)) {
        if (CMeetingSession* session = getMeetingSession()) {
            const QByteArray id = ownShareId("StartMediaShare").toLatin1();
            TLVariant body = utf8String(path);
            session->PubRoomMsg("StartMediaShare", -1, getMyUserId(), id.constData(), "", &body);
        }
        return;
    }
    m_mediaPlaying = true;
    slotOnRemotePubMsg(QStringLiteral("StartMediaShare"), getMyUserId(), getMyUserId(), ownShareId("StartMediaShare"),
                       QString(), utf8String(path));
}

void IxoMeeting::setLocalMediaTypes(const QString& types)
{
    m_localMediaTypes = types;
}

void IxoMeeting::stopOwnMediaShare()
{
    m_mediaPlaying = false;
    emit sig_OnMediaShareAction(false, QString());
    m_mediaShareOwner = 0;
}

void IxoMeeting::startBroadcast()
{
    m_broadcaster = getMyUserId();
    const int type = getMeetingType();
    const int mode = type == 11 ? 0 : (type == 12 || type == 13) ? 1 : type == 14 ? 2 : -1;
    CMeetingSession* session = getMeetingSession();
    if (session && mode >= 0) {
        const QByteArray title = getMeetingTitle().toUtf8();
        session->StartBroadcast(title.constData(), mode);
    }
    m_dataArea->OnChairManChange(0, getMyUserId());
}

void IxoMeeting::stopBroadcast()
{
    m_broadcaster = 0;
    if (CMeetingSession* session = getMeetingSession())
        session->StopBroadcast();
    m_dataArea->OnChairManChange(getMyUserId(), 0);
}

void IxoMeeting::startServerRecord(int userId, int videoId)
{
    m_serverRecording = true;
    if (CMeetingSession* session = getMeetingSession())
        session->StartServerRecord(userId, videoId);
}

void IxoMeeting::stopServerRecord()
{
    m_serverRecording = false;
    if (CMeetingSession* session = getMeetingSession())
        session->StopServerRecord();
}

void IxoMeeting::setFocusVideo(int userId, int videoId, bool focus)
{
    if (focus) {
        m_focus.moveTo(userId, videoId);
    } else {
        m_focus.clear();
    }
    if (m_focus.prevUserId != 0)
        refreshTile(m_focus.prevUserId, m_focus.prevVideoId, false);
    if (CMeetingSession* session = getMeetingSession())
        session->SetFocusVideo(userId, videoId, focus);
    refreshTile(userId, videoId, false);
}

void IxoMeeting::setVideoForSip(bool set, int userId, int videoId)
{
    if (set) {
        m_sip.moveTo(userId, videoId);
        return;
    }
    m_sip.userId = m_sip.videoId = 0;
    if (m_sip.prevUserId != 0)
        refreshTile(m_sip.prevUserId, m_sip.prevVideoId, false);
    if (CMeetingSession* session = getMeetingSession())
        session->SetVideoForSip(0, 0, 0);
    m_sip.prevUserId = m_sip.prevVideoId = 0;
}

void IxoMeeting::updateVideoForSip()
{
    if (m_sip.userId == 0) {
        const int own = getMyUserId();
        SharedRef<CUser> self = getSelfUser();
        if (self && self->HasVideo()) {
            m_sip.userId = own;
            m_sip.videoId = getDefaultCameraIndex(self);
        } else {
            for (int id : getUserIdList()) {
                if (id == own)
                    continue;
                SharedRef<CUser> user = getUserById(id);
                if (user && isAttendeeType(user->GetType()) && user->HasVideo()) {
                    m_sip.userId = id;
                    m_sip.videoId = getDefaultCameraIndex(user);
                    break;
                }
            }
        }
        if (m_sip.userId == 0)
            return;
    }
    if (m_sip.prevUserId != 0)
        refreshTile(m_sip.prevUserId, m_sip.prevVideoId, false);
    if (CMeetingSession* session = getMeetingSession())
        session->SetVideoForSip(1, m_sip.userId, m_sip.videoId);
    refreshTile(m_sip.userId, m_sip.videoId, false);
}

bool IxoMeeting::isAttendeeType(int type)
{
    return type == 1 || type == 2 || type == 3;
}

int IxoMeeting::uploadDocument(const QString& path, bool convert)
{
    return m_dataArea->uploadDocument(path, convert);
}

void IxoMeeting::deleteDocument(int fileid)
{
    m_dataArea->deleteDocument(fileid);
}

void IxoMeeting::setCurrentPage(int fileid, int pageid)
{
    if (fileid >= 0)
        m_currentFileId = fileid;
    if (pageid > 0)
        m_currentPageId = pageid;
}

// ---------------------------------------------------------------------------
// Window layout

bool IxoMeeting::mayControl() const
{
    return getControlStatus(getSelfUser()) == 1 || getUserType() == 1;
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
    if (layout == -1 || isDockWidgetVisible())
        return;
    if (layout == 2 || layout == 3) {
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
    if (layout == 0)
        layout = m_layout;
    if (isFullScreen()) {
        m_title->hide();
    } else {
        m_title->show();
        m_title->setLeftWidget(nullptr);
    }
    m_fullScreenButton->setVisible(layout == 1);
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
    m_videoArea->OnLayoutChange(videoInWindow && dataInWindow ? layout : 2);
    m_layout = layout;
    if (layout == 1 && videoInWindow && dataInWindow) {
        m_dataArea->show();
        m_title->setLeftWidget(m_dataArea->getDataBtnWidget());
        m_videoArea->setVisible(m_videoArea->getVideoCount() > 0);
    } else if (videoInWindow && (layout == 2 || !dataInWindow)) {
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
            raise();
            if (m_videoArea->getScreenMode() == 1 && !m_videoArea->parentWidget()) {
                m_videoArea->show();
                m_videoArea->raise();
            }
            if (m_dataArea->isSubScreen() && !m_dataArea->parentWidget()) {
                m_dataArea->show();
                m_dataArea->raise();
            }
            if (m_dockFullWidget)
                m_dockFullWidget->raiseOver();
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
    return m_layout == 1 && !m_dataArea->isSubScreen() && m_videoArea->getScreenMode() != 1;
}

QString IxoMeeting::audioOnlySuffixes() const
{
    return QStringLiteral("mp3 wav wma aac flac ogg oga m4a amr ape");
}

void IxoMeeting::saveCurrentRect()
{
    const QRect g = geometry();
    m_normalGeometry[0] = g.left();
    m_normalGeometry[1] = g.top();
    m_normalGeometry[2] = g.right();
    m_normalGeometry[3] = g.bottom();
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
            QWidget* page = m_dataArea->getCurrentWidget();
            if (dataShowsVideoTile() || (page && page->isHidden()))
                m_dockFullWidget->showHolder(false);
        }
        m_fullScreenButton->hide();
        saveCurrentRect();
        showMaximized();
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
        m_hideAction->show();
        m_fullScreenButton->show();
        m_fullScreenButton->setChecked(false);
        showNormal();
        if (m_normalGeometry[2] >= m_normalGeometry[0])
            setGeometry(QRect(QPoint(m_normalGeometry[0], m_normalGeometry[1]),
                              QPoint(m_normalGeometry[2], m_normalGeometry[3])));
    }
    slotOnLayoutChange(m_layout);
}

void IxoMeeting::attachDataControlsToFullScreenBar(bool attach)
{
    if (attach) {
        if (!m_dockFullWidget)
            return;
        handOverDataControls();
        QWidget* page = m_dataArea->getCurrentWidget();
        m_dockFullWidget->show();
        if (page && page->isHidden())
            m_dockFullWidget->showHolder(false);
        return;
    }
    if (m_dockFullWidget && mayControl())
        takeBackDataControls(true);
    m_dataArea->attachBar(2);
    m_barsLent[2] = false;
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
    // Every client hears its own message again; only a change goes out.
    if (changed && session && session->HasLayoutMode() && ownUserIsChairman()) {
        const QByteArray id = QByteArrayLiteral("HideSidebar");
        session->PubMsg("HideSidebar", 0, getMyUserId(), id.constData(), "", TLVariant(hide));
    }
}

void IxoMeeting::setHideBarVisible(bool check)
{
    if (m_hideAction)
        m_hideAction->setVisible(!check);
}

// ---------------------------------------------------------------------------
// Pop-out video area and the second screen

void IxoMeeting::OnPopVedioArea(bool pop)
{
    if (pop) {
        m_videoArea->getVideoBtnWidget()->hide();
        PopUpWindow* window = PopUpWindow::popUp(m_videoArea, LngTexts::lng_ixoeeting_videoboard, true);
        window->setTitleColor(Qt::white);
        window->setTitleFontSize(scaled(14));
        window->setTitleBackground(QColor(42, 178, 241));
        window->setTitleHeight(scaled(50));
        window->setTitleIndent(scaled(20));
        connect(window, QOverload<bool>::of(&GeneralDialog::close), this, [this] { OnPopVedioArea(false); });
        m_videoArea->setPopVideoArea(true);
        const int width = isVersionType01() ? scaled(250) : scaled(300);
        const int height = isVersionType01() ? scaled(375) : m_videoArea->getVideoAreaHeight(scaled(300));
        const int margin = 2 * window->shadowMargin();
        window->setWindowFlags(window->windowFlags() | Qt::Tool | Qt::FramelessWindowHint
                               | Qt::WindowStaysOnTopHint);
        window->resize(width + margin, height + window->titleHeight() + margin);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        window->move(available.right() + 1 - window->width(), 0);
        window->show();
    } else {
        if (m_videoArea->getScreenMode() == 1) {
            onShowVideoToSubScreen();
        } else if (m_videoArea->parentWidget() != this) {
            m_videoArea->setParent(this);
        }
        m_videoArea->setPopVideoArea(false);
        if (!isVersionType01() && m_videoArea->getScreenMode() != 1
            && (m_layout == 3 || m_videoArea->getVideoCount() == 0))
            m_videoArea->hide();
        PopUpWindow::destroyFor(m_videoArea);
        if (isVersionType01() && m_rightColumn && m_rightColumn->indexOf(m_videoArea) < 0)
            m_rightColumn->insertWidget(0, m_videoArea);
    }
    if (m_dockWidget)
        m_dockWidget->setVideoPopped(pop);
    layoutBody();
}

void IxoMeeting::moveToOtherScreen(QWidget* area)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int here = std::max(0, int(screens.indexOf(screen())));
    const int other = here == 0 ? 1 : 0;
    area->setParent(nullptr);
    area->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (other < screens.size())
        area->setGeometry(screens.at(other)->geometry());
    area->show();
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
    m_videoArea->setParent(this);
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
    m_dataArea->setParent(this);
    m_dataArea->setSubScreen(false);
    m_dataArea->adaptToSubScreen(false);
    slotOnLayoutChange(m_layout);
    if (!isDockWidgetVisible())
        restoreWindowState();
}
