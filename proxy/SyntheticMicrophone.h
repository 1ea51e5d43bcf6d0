#pragma once

// The level of the synthetic microphone while it is open: someone who speaks
// for a few seconds and then listens for longer, as people in a meeting do.
// The level is reported when it changes: every kSampleMs while speaking, and
// once, as 0, when a silence starts; nothing more until speech starts again.
class SyntheticMicrophone
{
public:
    static constexpr int kSampleMs = 200;
    static constexpr int kSpeechSamples = 20;
    static constexpr int kSilenceMs = 6000;

    struct Sample
    {
        int level;   // within 0..32767
        int nextMs;  // until the next sample
    };

    // The next sample; the first is due kSampleMs after the microphone opens.
    Sample next();
    // The microphone opened again: speech starts afresh.
    void restart() { m_sample = 0; }

private:
    int m_sample = 0;
};
