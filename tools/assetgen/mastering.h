// Brings a rendered song to a common loudness: a gain that sets its RMS level, and a look-ahead
// peak limiter that keeps every sample under a ceiling without clicks.
#pragma once

#include "tools/assetgen/audio_buffer.h"

namespace assetgen {

class Mastering {
public:
    // Scales `buffer` so its RMS level is `targetRmsDb` dBFS while no sample exceeds `ceilingDb`.
    static void Master(AudioBuffer& buffer, double targetRmsDb, double ceilingDb);
    // Scales `buffer` so its peak is `peakDb` dBFS.
    static void NormalizePeak(AudioBuffer& buffer, double peakDb);
    static void Limit(AudioBuffer& buffer, float ceiling);

    static double ToDb(double linear);
    static double FromDb(double db);
};

}  // namespace assetgen
