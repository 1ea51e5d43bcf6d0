/*
 * Keeps a list of made-up cameras that the client can query and tests can change while the engine
 * runs. Client operations are recorded first and then, where they need the list, read it under
 * m_lock. plug and unplug change the list under the same lock and record nothing themselves. A
 * camera is addressed by its position, which shifts as others come and go, while its id stays the
 * same.
 */
#include "SyntheticVideoDevice.h"

#include <cstdio>

#include "CallLog.h"

namespace {

const VideoFrameSize kSmall{320, 240};
const VideoFrameSize kVga{640, 480};
const VideoFrameSize kHd{1280, 720};
const VideoFrameSize kFullHd{1920, 1080};

// Writes at most size bytes including the terminator and cuts a longer text. The "%s" format keeps
// a percent sign in a camera name from being read as a conversion.
void copyText(const QString& text, char* out, int size)
{
    if (!out || size <= 0)
        return;
    out[0] = '\0';
    std::snprintf(out, static_cast<size_t>(size), "%s", text.toUtf8().constData());
}

} // namespace

SyntheticVideoDevice::SyntheticVideoDevice(CallLog& log) : m_log(log)
{
    m_cameras = {{QStringLiteral("Synthetic Camera 1"), QStringLiteral("synthetic-camera-0"), {kSmall, kVga, kHd}},
                 {QStringLiteral("Synthetic Camera 2"), QStringLiteral("synthetic-camera-1"),
                  {kSmall, kVga, kHd, kFullHd}},
                 {QStringLiteral("Synthetic Camera 3"), QStringLiteral("synthetic-camera-2"), {kVga}}};
    // Fewer cameras, down to none, for runs that need them (a machine with
    // its camera unplugged); the rest can still be plugged in later.
    m_serial = m_cameras.size();
    // Stays false when the variable is unset or not a number, and then all three cameras remain.
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("TALVO_PROXY_CAMERAS", &ok);
    // A value of 1 keeps only the first camera, and 3 or more changes nothing. m_serial was set
    // before the cut, so the next camera plugged in still becomes synthetic-camera-3.
    if (ok && wanted >= 0 && wanted < m_cameras.size())
        m_cameras.resize(wanted);
}

int SyntheticVideoDevice::GetCameraCount()
{
    m_log.record("VideoDevice::GetCameraCount", {});
    std::lock_guard<std::mutex> locker(m_lock);
    return m_cameras.size();
}

void SyntheticVideoDevice::EnableMultiCamera(int enable)
{
    m_log.record("VideoDevice::EnableMultiCamera", {CallLog::text(enable)});
}

void SyntheticVideoDevice::GetCameraName(int index, char* name, int nameSize, char* id, int idSize)
{
    m_log.record("VideoDevice::GetCameraName", {CallLog::text(index)});
    // Held over both copies, so the name and the id belong to the same camera even if another
    // thread unplugs one meanwhile.
    std::lock_guard<std::mutex> locker(m_lock);
    const bool known = index >= 0 && index < m_cameras.size();
    copyText(known ? m_cameras[index].name : QString(), name, nameSize);
    copyText(known ? m_cameras[index].id : QString(), id, idSize);
}

void SyntheticVideoDevice::GetCameraSizes(int index, int* count, VideoFrameSize* sizes, int capacity)
{
    m_log.record("VideoDevice::GetCameraSizes", {CallLog::text(index)});
    std::lock_guard<std::mutex> locker(m_lock);
    int n = 0;
    if (index >= 0 && index < m_cameras.size() && sizes) {
        const QVector<VideoFrameSize>& offered = m_cameras[index].sizes;
        // The count reported is the number copied, not the number offered: the second camera has
        // four sizes, but a capacity of 2 gives 2. A negative capacity counts as 0, and an unknown
        // camera or a null array also gives 0.
        n = qMin(offered.size(), qMax(capacity, 0));
        for (int i = 0; i < n; ++i)
            sizes[i] = offered[i];
    }
    if (count)
        *count = n;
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

int SyntheticVideoDevice::plug(int index, const QString& name)
{
    std::lock_guard<std::mutex> locker(m_lock);
    // The upper bound is the list's size rather than its last index, so that a camera can be
    // appended: with three cameras, 9 becomes 3 and -5 becomes 0.
    const int position = qBound(0, index, m_cameras.size());
    // The serial only goes up, so an id freed by unplugging is not handed out again.
    m_cameras.insert(position, {name, QStringLiteral("synthetic-camera-%1").arg(m_serial++), {kVga}});
    return position;
}

bool SyntheticVideoDevice::unplug(int index)
{
    std::lock_guard<std::mutex> locker(m_lock);
    if (index < 0 || index >= m_cameras.size())
        return false;
    // Cameras behind this one move down by one position, so positions held from before are out of
    // date.
    m_cameras.remove(index);
    return true;
}
