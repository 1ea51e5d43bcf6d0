#include "WebSocketManger.h"

#include "Utilities.h"
#include "platform/ProcessStarter.h"

#include <QProcess>
#include <QWebSocketServer>

namespace {
const char kHttpServerProgram[] = "shttpd";
const char kHttpServerPort[] = "8116";
}

WebSocketManger::WebSocketManger()
    : m_httpServer(new QProcess(this))
    , m_server(new QWebSocketServer(QStringLiteral("RemoteCtrlServer"), QWebSocketServer::NonSecureMode, this))
{
}

void WebSocketManger::startServer(int port)
{
    if (m_server->isListening())
        return;
    if (!m_server->listen(QHostAddress::Any, quint16(port)))
        qWarning("remote control server cannot listen on port %d: %s", port,
                 qPrintable(m_server->errorString()));
    m_httpServer->setProgram(appDirPath + QLatin1String(kHttpServerProgram));
    m_httpServer->setArguments({QLatin1String(kHttpServerPort)});
    m_httpServer->start();
}

bool WebSocketManger::isListening() const
{
    return m_server->isListening();
}

void WebSocketManger::stopServer()
{
    m_server->close();
    if (m_httpServer->state() != QProcess::NotRunning) {
        m_httpServer->terminate();
        if (!m_httpServer->waitForFinished(1000))
            m_httpServer->kill();
    }
}
