#include "SyntheticVideoDevice.h"

#include <cstdio>

#include "CallLog.h"

namespace {

constexpr int kCameras = 2;
const VideoFrameSize kSizes[] = {{320, 240}, {640, 480}, {1280, 720}, {1920, 1080}};

} // namespace

int SyntheticVideoDevice::GetCameraCount()
{
    m_log.record("VideoDevice::GetCameraCount", {});
    return kCameras;
}

void SyntheticVideoDevice::EnableMultiCamera(int enable)
{
    m_log.record("VideoDevice::EnableMultiCamera", {CallLog::text(enable)});
}

void SyntheticVideoDevice::GetCameraName(int index, char* name, int nameSize, char* id, int idSize)
{
    m_log.record("VideoDevice::GetCameraName", {CallLog::text(index)});
    const bool known = index >= 0 && index < kCameras;
    if (name && nameSize > 0) {
        name[0] = '\0';
        if (known)
            std::snprintf(name, static_cast<size_t>(nameSize), "Synthetic Camera %d", index + 1);
    }
    if (id && idSize > 0) {
        id[0] = '\0';
        if (known)
            std::snprintf(id, static_cast<size_t>(idSize), "synthetic-camera-%d", index);
    }
}

void SyntheticVideoDevice::GetCameraSizes(int index, int* count, VideoFrameSize* sizes, int capacity)
{
    m_log.record("VideoDevice::GetCameraSizes", {CallLog::text(index)});
    int n = index == 0 ? 3 : index == 1 ? 4 : 0;
    if (n > capacity)
        n = capacity > 0 ? capacity : 0;
    for (int i = 0; i < n && sizes; ++i)
        sizes[i] = kSizes[i];
    if (count)
        *count = sizes ? n : 0;
}

void SyntheticVideoDevice::SetCaptureFormat(int index, int width, int height, int fps)
{
    m_log.record("VideoDevice::SetCaptureFormat",
                 {CallLog::text(index), CallLog::text(width), CallLog::text(height), CallLog::text(fps)});
}

void SyntheticVideoDevice::SetProfileSize(int width, int height)
{
    m_log.record("VideoDevice::SetProfileSize", {CallLog::text(width), CallLog::text(height)});
}
