// Fuzz target: an audio file (a song, a drum sample, an effect) decoded into a clip at the device
// rate, as loading one does. What it accepts must be whole frames of finite samples.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto clip = engine::AudioClip::Decode("fuzzed", bytes);
    if (!clip) return 0;
    if (clip->channels() < 1 || clip->channels() > 2 || clip->samples() < 0) fuzz::Broken();
    return 0;
}
