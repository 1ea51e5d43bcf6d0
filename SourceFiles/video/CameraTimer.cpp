/*
 * Restarts a camera's control in two steps: startCameraControl resets it and reads the settings,
 * then a one-second timer carries those values to the engine.
 */
#include "CameraTimer.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "Utilities.h"

CameraTimer::CameraTimer(int cameraIndex, int protocolIndex, int portIndex, QObject* parent)
    : QTimer(parent), m_camera(cameraIndex), m_protocol(protocolIndex), m_port(portIndex)
{
    setSingleShot(true);
    setInterval(1000);
    connect(this, &QTimer::timeout, this, &CameraTimer::onTimer);
}

void CameraTimer::onTimer()
{
    // The session is fetched again, as it may have ended during the wait.
    if (CMeetingSession* session = getMeetingSession())
        session->OpenCameraControlFor(m_camera, m_protocol, m_port);
    deleteLater();
}

void startCameraControl(int cameraIndex)
{
    const QString group = QStringLiteral("devOption");
    const QString suffix = QString::number(cameraIndex);
    const int protocol = Utilities::GetConfigValue(group, QStringLiteral("comType") + suffix, 1).toInt();
    const int port = Utilities::GetConfigValue(group, QStringLiteral("comPort") + suffix, 1).toInt();
    if (CMeetingSession* session = getMeetingSession())
        session->SetControlCamera(cameraIndex);
    // As a child of the session, a waiting timer is deleted with it.
    auto* timer = new CameraTimer(cameraIndex, protocol, port, getMeetingSession());
    timer->start();
}
