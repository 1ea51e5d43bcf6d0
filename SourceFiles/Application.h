#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

#include "ScaleFactor.h"

class CClient;
class CMeetingSession;
class IxoMeeting;
class LiveUpdate;
class WebSocketManger;
class FileUploader;
class FileDownLoader;

// The client's application object: computes the scale factor, applies the
// user's network proxy, and owns the long-lived top-level objects.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    void setClient(CClient* client);
    void showLauncher(const QString& launchParam);
    void showMeeting();

    CMeetingSession* session() const { return m_session; }
    IxoMeeting* mainWindow() const;
    LiveUpdate* launcher() const { return m_launcher; }
    WebSocketManger* webSocketManager() const { return m_webSocketManager; }

private:
    CMeetingSession* m_session = nullptr;
    // Guarded: a window closed and deleted elsewhere must not be reached
    // while its successor is being built.
    QPointer<IxoMeeting> m_mainWindow;
    LiveUpdate* m_launcher = nullptr;
    WebSocketManger* m_webSocketManager = nullptr;
};

// Set whenever a proxy was applied, so the engine gets it once it exists.
extern bool proxyApplied;

// type 1 HTTP, 2 SOCKS5; any other type leaves the proxy in force as it is.
void applyNetworkProxy(int type, const QString& host, int port, const QString& user, const QString& password);

FileUploader* getFileUploader();
FileDownLoader* getFileDownLoader();

// The proxy password as stored in settings.ini, and its storing: it is kept
// protected for the user, never in the clear.
QString readProxyPassword();
void writeProxyPassword(const QString& password);
