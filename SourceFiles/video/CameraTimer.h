#pragma once

#include <QTimer>

// Sets one camera's pan/tilt control a second after it was reset, so the
// engine has let go of the serial port first. Single shot; deletes itself
// after it fired.
class CameraTimer : public QTimer
{
    Q_OBJECT

public:
    CameraTimer(int cameraIndex, int protocolIndex, int portIndex, QObject* parent = nullptr);

    int cameraIndex() const { return m_camera; }
    int protocolIndex() const { return m_protocol; }
    int portIndex() const { return m_port; }

public slots:
    void onTimer();

private:
    int m_camera;
    int m_protocol;
    int m_port;
};

// Resets the camera's control at once and sets it again a second later with
// its stored protocol and port ("comType" and "comPort" + index in group
// "devOption", 1 when not stored).
void startCameraControl(int cameraIndex);
