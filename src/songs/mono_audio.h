// MonoAudio: one channel of a song's samples at its own rate, what the charter analyses.
#pragma once

#include <vector>

struct MonoAudio {
    std::vector<float> samples;
    int sampleRate = 48000;
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};
