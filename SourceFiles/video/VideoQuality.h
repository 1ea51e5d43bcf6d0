#pragma once

#include <QSize>
#include <QPair>
#include <QStringList>
#include <QVector>

class VideoDevice;

// What the camera settings pages offer, shared by the single-camera and the
// multi-camera page: capture sizes by quality, the quality entries a camera
// supports and the fixed lists of frame rates and camera controls.
class VideoQuality
{
public:
    // -1 176 x 144, 0 320 x 240, 1 640 x 480, 2 1280 x 720, 3 1920 x 1080;
    // anything else 320 x 240.
    static QSize captureSize(int quality);
    static void resolutionSize(int quality, int* width, int* height);

    // What the camera lists: 1920 x 1080, 1280 x 720 (false without a device
    // or a camera at that index).
    static bool listsSize(VideoDevice* device, int camera, int width, int height);

    // The quality entries for a camera: fluent and middle, then high and
    // very high as the camera (feature switch 10) or the meeting's video
    // type (feature switch 21) allow; with lowDefinition the lowest first.
    static QStringList qualityNames(VideoDevice* device, int camera, bool lowDefinition);

    // The camera's UTF-8 name; empty without a device or such a camera.
    static QString cameraName(VideoDevice* device, int camera);
    // The cameras that have a name, by index; a camera without one is not
    // offered.
    static QVector<QPair<int, QString>> namedCameras(VideoDevice* device);

    // Settings of group "devOption"; with camera >= 0 the key is followed by
    // the camera index ("videoSize0").
    static int devOption(const QString& key, int camera, int defaultValue);
    static void setDevOption(const QString& key, int camera, int value);

    static QStringList frameRates();
    static QStringList controlTypes();
    static QStringList controlPorts();
    static QStringList bandwidths();
};

// The highest quality the camera supports: 3 when it lists 1920 x 1080, 2
// for 1280 x 720, else 1 (also without a device or a camera at the index).
int maxResolutionIndex(VideoDevice* device, int camera);
