#pragma once

#include <QString>
#include <QVector>
#include <mutex>

#include "VideoDevice.h"

class CallLog;

// Cameras that exist only here, each with the frame sizes it offers: the
// first captures up to 1280 x 720, the second up to 1920 x 1080, the third
// only 640 x 480. Tests plug and unplug more (ProxyPlugCamera). Every
// operation is recorded in the call log. Thread-safe.
class SyntheticVideoDevice : public VideoDevice
{
public:
    explicit SyntheticVideoDevice(CallLog& log);

    int GetCameraCount() override;
    void EnableMultiCamera(int enable) override;
    void GetCameraName(int index, char* name, int nameSize, char* id, int idSize) override;
    void GetCameraSizes(int index, int* count, VideoFrameSize* sizes, int capacity) override;
    void SetCaptureFormat(int index, int width, int height, int fps) override;
    void SetProfileSize(int width, int height) override;

    // Inserts a camera offering only 640 x 480 at the position (clamped to
    // the list) and returns that position.
    int plug(int index, const QString& name);
    // Removes the camera at the position; false when there is none.
    bool unplug(int index);

private:
    struct Camera
    {
        QString name;
        QString id;
        QVector<VideoFrameSize> sizes;
    };

    CallLog& m_log;
    std::mutex m_lock;
    QVector<Camera> m_cameras;
    int m_serial = 0; // device ids stay unique across plugging
};
