/*
 * Answers the client's audio queries from fixed tables and records each operation in the call log
 * before acting on it. Selecting a device or playing the test sound has no effect beyond that
 * record. The speaker volume is the only value kept between calls.
 */
#include "SyntheticAudioDevice.h"

#include <cstdio>

#include "CallLog.h"

namespace {

const char* const kMics[] = {"Synthetic Microphone 1", "Synthetic Microphone 2"};
const char* const kSpeakers[] = {"Synthetic Speakers", "Synthetic Headset"};
// The interface passes no buffer size with a name, so callers must provide at least this many
// bytes.
constexpr int kNameBuffer = 256;

void copyName(const char* const* names, int count, int index, char* out)
{
    if (!out)
        return;
    // An index outside the table writes an empty string, so the caller's buffer is terminated
    // either way.
    std::snprintf(out, kNameBuffer, "%s", index >= 0 && index < count ? names[index] : "");
}

} // namespace

int SyntheticAudioDevice::GetMicCount()
{
    m_log.record("AudioDevice::GetMicCount", {});
    // Must agree with the length of kMics and the count given to copyName in GetMicName.
    return 2;
}

void SyntheticAudioDevice::GetMicName(int index, char* name)
{
    m_log.record("AudioDevice::GetMicName", {CallLog::text(index)});
    copyName(kMics, 2, index, name);
}

void SyntheticAudioDevice::SelectMic(int index)
{
    m_log.record("AudioDevice::SelectMic", {CallLog::text(index)});
}

int SyntheticAudioDevice::GetSpeakerCount()
{
    m_log.record("AudioDevice::GetSpeakerCount", {});
    return 2;
}

void SyntheticAudioDevice::GetSpeakerName(int index, char* name)
{
    m_log.record("AudioDevice::GetSpeakerName", {CallLog::text(index)});
    copyName(kSpeakers, 2, index, name);
}

void SyntheticAudioDevice::SelectSpeaker(int index)
{
    m_log.record("AudioDevice::SelectSpeaker", {CallLog::text(index)});
}

int SyntheticAudioDevice::SetSpeakerVolume(int volume)
{
    m_log.record("AudioDevice::SetSpeakerVolume", {CallLog::text(volume)});
    // A volume such as 300 is refused with -1 and the previous one stays, though the attempt is
    // already in the log.
    if (volume < 0 || volume > 255)
        return -1;
    m_volume = volume;
    return 0;
}

int SyntheticAudioDevice::GetSpeakerVolume()
{
    m_log.record("AudioDevice::GetSpeakerVolume", {});
    return m_volume;
}

void SyntheticAudioDevice::PlayTestSound(const char* path, int option)
{
    m_log.record("AudioDevice::PlayTestSound", {CallLog::text(path), CallLog::text(option)});
}
