#pragma once

// One frame size a camera can capture.
struct VideoFrameSize
{
    int width;
    int height;
};

// The engine's video device object (CClient::GetVideoDevice); a fixed
// operation table like CClient, owned by the engine.
class VideoDevice
{
public:
    virtual int GetCameraCount() = 0;
    // Called with 1 before the cameras are read for several streams.
    virtual void EnableMultiCamera(int enable) = 0;
    // Zero-terminated UTF-8 name and device id into buffers of the given sizes.
    virtual void GetCameraName(int index, char* name, int nameSize, char* id, int idSize) = 0;
    // Fills at most capacity sizes and stores their number in *count.
    virtual void GetCameraSizes(int index, int* count, VideoFrameSize* sizes, int capacity) = 0;
    virtual void SetCaptureFormat(int index, int width, int height, int fps) = 0;
    virtual void SetProfileSize(int width, int height) = 0;

protected:
    ~VideoDevice() = default;
};
