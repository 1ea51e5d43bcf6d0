#pragma once

// The engine's audio device object (CClient::GetAudioDevice). Like CClient it
// is an operation table shared with the separately built engine: the order is
// fixed and the engine owns the object.
class AudioDevice
{
public:
    virtual int GetMicCount() = 0;
    // Writes the zero-terminated UTF-8 name into a buffer of 256 bytes.
    virtual void GetMicName(int index, char* name) = 0;
    virtual void SelectMic(int index) = 0;
    virtual int GetSpeakerCount() = 0;
    virtual void GetSpeakerName(int index, char* name) = 0;
    virtual void SelectSpeaker(int index) = 0;
    // volume 0..255; -1 on failure
    virtual int SetSpeakerVolume(int volume) = 0;
    virtual int GetSpeakerVolume() = 0;
    virtual void PlayTestSound(const char* path, int option) = 0;

protected:
    ~AudioDevice() = default;
};
