#include "SyntheticMicrophone.h"

#include <cmath>

SyntheticMicrophone::Sample SyntheticMicrophone::next()
{
    if (m_sample == kSpeechSamples) {
        m_sample = 0;
        return {0, kSilenceMs};
    }
    // A level that rises and falls like speech.
    const int level = static_cast<int>(16000 * (1.0 + std::sin(++m_sample * 0.7)));
    return {level, kSampleMs};
}
