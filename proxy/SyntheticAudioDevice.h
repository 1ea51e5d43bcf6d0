#pragma once

#include <atomic>

#include "AudioDevice.h"

class CallLog;

// Two microphones and two speakers that exist only here; every operation is
// recorded in the engine's call log.
class SyntheticAudioDevice : public AudioDevice
{
public:
    explicit SyntheticAudioDevice(CallLog& log) : m_log(log) {}

    int GetMicCount() override;
    void GetMicName(int index, char* name) override;
    void SelectMic(int index) override;
    int GetSpeakerCount() override;
    void GetSpeakerName(int index, char* name) override;
    void SelectSpeaker(int index) override;
    int SetSpeakerVolume(int volume) override;
    int GetSpeakerVolume() override;
    void PlayTestSound(const char* path, int option) override;

private:
    CallLog& m_log;
    std::atomic<int> m_volume {200};
};
