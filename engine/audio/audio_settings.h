// AudioSettings: the DSP clock and the output format. dspTime() is the frames rendered so far
// divided by the rate: it advances a block at a time, as a hardware clock does, and it is the
// clock PlayScheduled counts in. Without a running audio system it reads 0.
#pragma once

#include <cstdint>

#include "engine/audio/audio_format.h"

namespace engine {

class AudioSettings {
public:
    static constexpr int outputSampleRate = SAMPLE_RATE;

    static double dspTime();
    static int64_t dspFrames();
    static int dspBufferSize();  // frames per block
};

}  // namespace engine
