/*
 * Starts the client's application object, builds its top-level windows and services, and spreads
 * the network proxy to all who need it. Proxy values come from one settings group and go to Qt,
 * the uploader, the downloader and, if there is one, the meeting session. The constructor runs
 * before a session exists, so proxyApplied records that showMeeting has to apply the proxy again.
 * For that, setClient has to come before showMeeting.
 */
#include "Application.h"

#include "CMeetingSession.h"
#include "Utilities.h"
#include "launcher/LiveUpdate.h"
#include "meeting/IxoMeeting.h"
#include "network/FileDownLoader.h"
#include "network/FileUploader.h"
#include "network/WebSocketManger.h"
#include "platform/SecretStore.h"

#include <QScreen>
#include <QNetworkProxy>
#include <QThread>

bool proxyApplied = false;

namespace {

const char kProxyGroup[] = "networkSettingInfo";
const quint16 kRemoteControlPort = 8118;

FileUploader* g_uploader = nullptr;
FileDownLoader* g_downloader = nullptr;

QVariant proxySetting(const char* key)
{
    return Utilities::GetConfigValue(QString::fromLatin1(kProxyGroup), QString::fromLatin1(key), QVariant());
}

void applyStoredProxy()
{
    applyNetworkProxy(proxySetting("agenttype").toInt(), proxySetting("webip").toString(),
                      proxySetting("webport").toInt(), proxySetting("username").toString(), readProxyPassword());
}

} // namespace

QString readProxyPassword()
{
    const QString stored = proxySetting("password").toString();
    // Tells a value that could not be decoded from a password that is really empty.
    bool ok = false;
    const QString password = SecretStore::unprotect(stored, &ok);
    if (!ok)
        qWarning("The stored proxy password cannot be read; enter it again in the proxy settings.");
    else if (!stored.isEmpty() && !SecretStore::isProtected(stored))
        writeProxyPassword(password); // an older clear-text value is replaced on first read
    return password;
}

void writeProxyPassword(const QString& password)
{
    // An empty password is stored as an empty string without protection; readProxyPassword relies
    // on that to leave it alone instead of writing it again.
    Utilities::SetConfigValue(QString::fromLatin1(kProxyGroup), QStringLiteral("password"),
                              password.isEmpty() ? QString() : SecretStore::protect(password));
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // 96 dots per inch count as factor 1, so a screen at 144 gives 1.5. The screen can only be
    // asked once the QApplication base is constructed.
    scaleFactor = primaryScreen()->logicalDotsPerInchX() / 96.0;
    if (proxySetting("autosetting").toBool() && proxySetting("agenttype").toInt() > 0)
        applyStoredProxy();
}

Application::~Application()
{
    delete g_uploader;
    g_uploader = nullptr;
    delete g_downloader;
    g_downloader = nullptr;
    // The pointer is guarded, so if the window was already deleted elsewhere it is null here and
    // the delete does nothing.
    delete m_mainWindow;
    m_mainWindow = nullptr;
    delete m_launcher;
    m_launcher = nullptr;
    delete m_webSocketManager;
    m_webSocketManager = nullptr;
}

IxoMeeting* Application::mainWindow() const
{
    return m_mainWindow;
}

void Application::setClient(CClient* client)
{
    // The session's constructor uses the client at once, registering itself as listener and
    // initialising the engine, so the client must not be null.
    m_session = new CMeetingSession(client);
}

void Application::showLauncher(const QString& launchParam)
{
    // The launch parameter counts only on the first call; later calls show the launcher that
    // already exists.
    if (!m_launcher)
        m_launcher = new LiveUpdate(launchParam, nullptr);
    m_launcher->show();
}

void Application::showMeeting()
{
    if (proxyApplied)
        applyStoredProxy();
    // Each call builds a new window, while the WebSocket manager below is created once and reused.
    // mainWindow() does not return the new window until its constructor has finished.
    m_mainWindow = new IxoMeeting();
    m_mainWindow->placeOnScreen(primaryScreen(), true);
    m_mainWindow->showMaximized();
    if (!m_webSocketManager)
        m_webSocketManager = new WebSocketManger();
    m_webSocketManager->startServer(kRemoteControlPort);
    // The window joins while it is being built, and the engine may have
    // answered by now. Its queued events (the connect result, the room's
    // presence) are handled before the window's first paint, so the chair is
    // taken without waiting for it and the window is painted laid out for
    // the meeting. Only inside the event loop: a departure reported there
    // ends the loop.
    if (m_session && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::sendPostedEvents(m_session, QEvent::MetaCall);
}

void applyNetworkProxy(int type, const QString& host, int port, const QString& user, const QString& password)
{
    QNetworkProxy::ProxyType kind;
    // The engine numbers proxies differently from the settings: stored type 1 becomes 5 and stored
    // type 2 becomes 4.
    int engineCode;
    if (type == 1) {
        kind = QNetworkProxy::HttpProxy;
        engineCode = 5;
    } else if (type == 2) {
        kind = QNetworkProxy::Socks5Proxy;
        engineCode = 4;
    } else {
        // Leaves before anything is changed, so proxyApplied keeps its value too.
        return;
    }
    const QNetworkProxy proxy(kind, host, quint16(port), user, password);
    QNetworkProxy::setApplicationProxy(proxy);
    // These getters create the transfer objects if needed, so the proxy is in place before their
    // first transfer.
    getFileUploader()->setProxy(proxy);
    getFileDownLoader()->setProxy(proxy);
    proxyApplied = true;
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    if (app && app->session())
        app->session()->SetProxy(engineCode, host.toUtf8().constData(), port, user.toUtf8().constData(),
                                 password.toUtf8().constData());
}

FileUploader* getFileUploader()
{
    if (!g_uploader) {
        g_uploader = new FileUploader();
        auto* thread = new QThread();
        // An object can only be moved to another thread while it has no parent. After the move,
        // queued calls to the uploader run in its own thread, unlike the downloader's, which stays
        // in the thread that first asked for it.
        g_uploader->moveToThread(thread);
        thread->start(QThread::InheritPriority);
    }
    return g_uploader;
}

FileDownLoader* getFileDownLoader()
{
    if (!g_downloader)
        g_downloader = new FileDownLoader();
    return g_downloader;
}
