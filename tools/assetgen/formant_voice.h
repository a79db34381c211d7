// A small source-filter voice: a buzzing glottal source plus breath noise, shaped by three formant
// resonators. Enough to make a cat's meow, a laugh or one voice of a booing crowd without samples.
#pragma once

#include <vector>

#include "tools/assetgen/audio_buffer.h"
#include "tools/assetgen/resonator.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

// The voice at one moment; the voice glides linearly between consecutive shapes.
struct VoiceShape {
    double time = 0;  // seconds
    double pitch = 120;
    double f1 = 700, f2 = 1200, f3 = 2500;
    double loudness = 1;
    double breath = 0.05;  // share of noise in the source
};

class FormantVoice {
public:
    static AudioBuffer Render(const std::vector<VoiceShape>& shapes, int sampleRate, Rng& rng, double vibratoHz = 5.0,
                              double vibratoDepth = 0.01);

private:
    static VoiceShape At(const std::vector<VoiceShape>& shapes, double time);
};

}  // namespace assetgen
