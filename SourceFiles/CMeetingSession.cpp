// The meeting session: construction, the engine events' connections, users
// and telephone calls. The class is written in files by concern beside this
// one: CMeetingSessionRoomOperations.cpp, CMeetingSessionRoomState.cpp,
// CMeetingSessionEngineEvents.cpp and CMeetingSessionForwards.cpp.

#include "CMeetingSession.h"
#include "CMeetingSessionCommon.h"

#include "CUserMgr.h"
#include "DeploymentSettings.h"
#include "UserProperties.h"

using namespace meetingsession;

CMeetingSession::CMeetingSession(CClient* engine)
    : QObject(nullptr)
    , m_engine(engine)
{
    m_engine->SetListener(this);
    m_ownUserId = 0;

    // The application id and key belong to the deployment, not to the program.
    const QByteArray appId = DeploymentSettings::engineAppId();
    const QByteArray appKey = DeploymentSettings::engineAppKey();
    TLVariant options;
    options["sdk_mode"] = 1;
    m_engine->Init(appId.constData(), appKey.constData(), options);

    qRegisterMetaType<TLVariant>("TLVariant");
    connectSignals();
}

CMeetingSession::~CMeetingSession()
{
    std::lock_guard<std::mutex> lock(m_userLock);
    m_keptUsers.clear();
}

template <typename... Args>
void CMeetingSession::relay(void (CMeetingSession::*signal)(Args...), void (CMeetingSession::*handler)(Args...))
{
    connect(this, signal, this, [this, handler](Args... args) {
        runPendingWork();
        (this->*handler)(args...);
    });
}

void CMeetingSession::connectSignals()
{
    // Automatic connections: a signal emitted on an engine thread is queued to
    // the thread the session lives in, keeping the engine's order. Every event
    // but the presence completion first runs the window's pending work (see
    // runBeforeNextEvent).
    relay(&CMeetingSession::ssig_OnConnect, &CMeetingSession::slot_OnConnect);
    relay(&CMeetingSession::ssig_OnDisConnect, &CMeetingSession::slot_OnDisConnect);
    relay(&CMeetingSession::ssig_OnWarning, &CMeetingSession::slot_OnWarning);
    relay(&CMeetingSession::ssig_OnUserIn, &CMeetingSession::slot_OnUserIn);
    relay(&CMeetingSession::ssig_OnUserOut, &CMeetingSession::slot_OnUserOut);
    connect(this, &CMeetingSession::ssig_OnPresentComplete, this, &CMeetingSession::slot_OnPresentComplete);
    relay(&CMeetingSession::ssig_OnCallClientFunction, &CMeetingSession::slot_OnCallClientFunction);
    relay(&CMeetingSession::ssig_OnUserPropertyChange, &CMeetingSession::slot_OnUserPropertyChange);
    relay(&CMeetingSession::ssig_OnRemotePubMsg, &CMeetingSession::slot_OnRemotePubMsg);
    relay(&CMeetingSession::ssig_OnRemoteDelMsg, &CMeetingSession::slot_OnRemoteDelMsg);
    relay(&CMeetingSession::ssig_OnRecTextMsg, &CMeetingSession::slot_OnRecTextMsg);
    relay(&CMeetingSession::ssig_OnMicVolumeReport, &CMeetingSession::slot_OnMicVolumeReport);
    relay(&CMeetingSession::ssig_OnRenderWindowReleased, &CMeetingSession::slot_OnRenderWindowReleased);
    relay(&CMeetingSession::ssig_OnVideoSizeChanged, &CMeetingSession::slot_OnVideoSizeChanged);
    relay(&CMeetingSession::ssig_OnVideoDeviceChange, &CMeetingSession::slot_OnVideoDeviceChange);
    relay(&CMeetingSession::ssig_OnLog, &CMeetingSession::slot_OnLog);
    relay(&CMeetingSession::ssig_OnServerRecordChange, &CMeetingSession::slot_OnServerRecordChange);
    relay(&CMeetingSession::ssig_OnFocusUserChange, &CMeetingSession::slot_OnFocusUserChange);
    relay(&CMeetingSession::ssig_OnCallSipACK, &CMeetingSession::solt_OnCallSipACK);
    relay(&CMeetingSession::ssig_OnVideoForSipChange, &CMeetingSession::slot_OnVideoForSipChange);
}

// ---------------------------------------------------------------------------
// Users and telephone calls

SharedRef<CUser> CMeetingSession::GetUser(int userId)
{
    SharedRef<CUser> user = m_engine->GetUserManager()->GetUser(userId);
    if (hasUser(user))
        return user;
    std::lock_guard<std::mutex> lock(m_userLock);
    auto it = m_keptUsers.find(userId);
    if (it != m_keptUsers.end())
        return it->second;
    return SharedRef<CUser>();
}

SharedRef<CUser> CMeetingSession::GetOwnUser()
{
    return GetUser(m_ownUserId);
}

bool CMeetingSession::IsAutoSyncVideo()
{
    return GetSyncVideoMode() == 1;
}

void CMeetingSession::SetUserCameraList(int userId, const TLVariant& cameras, int)
{
    SharedRef<CUser> user = GetUser(userId);
    if (!hasUser(user))
        return;
    setCameraList(user, cameras);
}

void CMeetingSession::SetVideoRenderSize(int, int, int, bool, int)
{
    // The engine scales every video to the window it draws into and offers no
    // operation that takes a render size, so there is nothing to pass on.
}

void CMeetingSession::AddTelCall(const QString& number)
{
    if (!IsTelCalling(number))
        m_telCalls.push_back(number);
}

void CMeetingSession::RemoveTelCall(const QString& number)
{
    for (auto it = m_telCalls.begin(); it != m_telCalls.end(); ++it) {
        if (*it == number) {
            m_telCalls.erase(it);
            return;
        }
    }
}

bool CMeetingSession::IsTelCalling(const QString& number) const
{
    for (const QString& n : m_telCalls) {
        if (n == number)
            return true;
    }
    return false;
}

bool CMeetingSession::HasTelCalls() const
{
    return !m_telCalls.empty();
}

void CMeetingSession::SetEventSink(CMeetingEvent* sink)
{
    m_sink = sink;
    m_beforeNextEvent = nullptr;
}

void CMeetingSession::runBeforeNextEvent(std::function<void()> work)
{
    m_beforeNextEvent = std::move(work);
}

void CMeetingSession::runPendingWork()
{
    if (!m_beforeNextEvent)
        return;
    // Taken first: the work may handle events of its own.
    const std::function<void()> work = std::move(m_beforeNextEvent);
    m_beforeNextEvent = nullptr;
    work();
}
