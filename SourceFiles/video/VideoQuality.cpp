/*
 * Maps quality numbers to capture sizes, and asks the video device which sizes and names its
 * cameras have to decide what can be offered. cameraSizes() is the one place that reads a camera's
 * size list; listsSize() and maxResolutionIndex() search its result, and qualityNames() builds on
 * listsSize(). The per-device options go straight to the configuration and the other lists are
 * fixed. No state is kept here, so each call asks the device again.
 */
#include "VideoQuality.h"

#include "FeatureSwitches.h"
#include "MeetingInfo.h"
#include "Utilities.h"
#include "VideoDevice.h"
#include "gui/LngTexts.h"

#include <vector>

namespace {

constexpr int kSizeRoom = 256;

std::vector<VideoFrameSize> cameraSizes(VideoDevice* device, int camera)
{
    std::vector<VideoFrameSize> sizes(kSizeRoom, VideoFrameSize{0, 0});
    // An empty list stands for no device or a bad index, so callers just loop over nothing and
    // need no check of their own.
    if (!device || camera < 0 || camera >= device->GetCameraCount())
        return {};
    int count = 0;
    device->GetCameraSizes(camera, &count, sizes.data(), kSizeRoom);
    // The reported count is held to the room given: 300 becomes 256 and a negative count becomes
    // 0. Entries past the count are dropped, so the zero filling is not taken for sizes.
    sizes.resize(size_t(qBound(0, count, kSizeRoom)));
    return sizes;
}

} // namespace

QSize VideoQuality::captureSize(int quality)
{
    switch (quality) {
    case -1: return QSize(176, 144);
    case 1: return QSize(640, 480);
    case 2: return QSize(1280, 720);
    case 3: return QSize(1920, 1080);
    default: return QSize(320, 240);
    }
}

void VideoQuality::resolutionSize(int quality, int* width, int* height)
{
    const QSize size = captureSize(quality);
    // Either pointer may be null when the caller needs only one of the two.
    if (width)
        *width = size.width();
    if (height)
        *height = size.height();
}

bool VideoQuality::listsSize(VideoDevice* device, int camera, int width, int height)
{
    for (const VideoFrameSize& size : cameraSizes(device, camera))
        if (size.width == width && size.height == height)
            return true;
    return false;
}

QStringList VideoQuality::qualityNames(VideoDevice* device, int camera, bool lowDefinition)
{
    QStringList names;
    if (lowDefinition)
        names << LngTexts::lng_ixomeeting_definition_low;
    names << LngTexts::lng_ixomeeting_definition_fluent << LngTexts::lng_ixomeeting_definition_middle;
    // Without the switch or a device only the basic entries are offered, and the camera is not
    // asked.
    if (!isFeatureSwitch10() || !device)
        return names;
    const bool typeAllows21 = isFeatureSwitch21();
    const int videoType = getVideoType();
    // A camera with 1920 x 1080 gets both upper entries at once, whether or not it lists 1280 x
    // 720 and whatever the video type.
    if (listsSize(device, camera, 1920, 1080)) {
        names << LngTexts::lng_ixomeeting_definition_high << LngTexts::lng_ixomeeting_definition_bighigh;
        return names;
    }
    // Here the camera or the video type can add an entry. A camera with 1280 x 720 gets high; with
    // switch 21 on, video type 2 also gives high, and type 3 gives high and very high even if the
    // camera lists neither size.
    if (listsSize(device, camera, 1280, 720) || (typeAllows21 && videoType > 1))
        names << LngTexts::lng_ixomeeting_definition_high;
    if (typeAllows21 && videoType > 2)
        names << LngTexts::lng_ixomeeting_definition_bighigh;
    return names;
}

QString VideoQuality::cameraName(VideoDevice* device, int camera)
{
    if (!device)
        return QString();
    // Zeroed first, so a call that writes nothing gives an empty name, which namedCameras() skips.
    char name[kSizeRoom] = {};
    char id[kSizeRoom] = {};
    device->GetCameraName(camera, name, kSizeRoom, id, kSizeRoom);
    name[kSizeRoom - 1] = '\0'; // an engine that fills the whole buffer still ends here
    return QString::fromUtf8(name);
}

QVector<QPair<int, QString>> VideoQuality::namedCameras(VideoDevice* device)
{
    QVector<QPair<int, QString>> cameras;
    const int count = device ? device->GetCameraCount() : 0;
    for (int i = 0; i < count; ++i) {
        const QString name = cameraName(device, i);
        // The device index is stored with the name because skipped cameras shift the positions: if
        // camera 1 of three has no name, the second entry is camera 2.
        if (!name.isEmpty())
            cameras.append({i, name});
    }
    return cameras;
}

namespace {

QString devKey(const QString& key, int camera)
{
    // A negative camera means the plain key, for a setting not tied to one camera.
    return camera >= 0 ? key + QString::number(camera) : key;
}

} // namespace

int VideoQuality::devOption(const QString& key, int camera, int defaultValue)
{
    return Utilities::GetConfigValue(QStringLiteral("devOption"), devKey(key, camera), defaultValue).toInt();
}

void VideoQuality::setDevOption(const QString& key, int camera, int value)
{
    Utilities::SetConfigValue(QStringLiteral("devOption"), devKey(key, camera), value);
}

QStringList VideoQuality::frameRates()
{
    return {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("15"),
            QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")};
}

QStringList VideoQuality::controlTypes()
{
    return {LngTexts::lng_ixomeeting_type_select, QStringLiteral("Pelco-D"), QStringLiteral("Pelco-P"),
            QStringLiteral("Sony D31"), QStringLiteral("Sony D70"), QStringLiteral("Sony D100"),
            QStringLiteral("Canon VC-C50i"), QStringLiteral("ELMO")};
}

QStringList VideoQuality::controlPorts()
{
    // The prompt takes entry 0, so a port's list index equals its number: entry 3 is COM3.
    QStringList ports{LngTexts::lng_ixomeeting_port_select};
    for (int i = 1; i <= 8; ++i)
        ports << QStringLiteral("COM%1").arg(i);
    return ports;
}

QStringList VideoQuality::bandwidths()
{
    return {LngTexts::lng_ixomeeting_auto, QStringLiteral("56Kbps"), QStringLiteral("128Kbps"),
            QStringLiteral("256Kbps")};
}

int maxResolutionIndex(VideoDevice* device, int camera)
{
    int best = 1;
    for (const VideoFrameSize& size : cameraSizes(device, camera)) {
        if (size.width == 1920 && size.height == 1080)
            return 3;
        // No return here, since 1920 x 1080 may still follow in the list; the result doesn't
        // depend on the order.
        if (size.width == 1280 && size.height == 720)
            best = 2;
    }
    return best;
}
