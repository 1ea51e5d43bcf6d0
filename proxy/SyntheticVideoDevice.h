#pragma once

#include "VideoDevice.h"

class CallLog;

// Two cameras that exist only here: the first captures up to 1280 x 720, the
// second up to 1920 x 1080. Every operation is recorded in the call log.
class SyntheticVideoDevice : public VideoDevice
{
public:
    explicit SyntheticVideoDevice(CallLog& log) : m_log(log) {}

    int GetCameraCount() override;
    void EnableMultiCamera(int enable) override;
    void GetCameraName(int index, char* name, int nameSize, char* id, int idSize) override;
    void GetCameraSizes(int index, int* count, VideoFrameSize* sizes, int capacity) override;
    void SetCaptureFormat(int index, int width, int height, int fps) override;
    void SetProfileSize(int width, int height) override;

private:
    CallLog& m_log;
};
