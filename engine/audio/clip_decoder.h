// ClipDecoder: turns the bytes of an audio file (WAV, OGG Vorbis, FLAC, MP3: whatever libsndfile
// reads) into float PCM at the device rate, at most stereo. Decoding runs from memory, so clips
// can come from any resource store, not only from files on disk.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DecodedAudio {
    std::vector<float> samples;  // interleaved
    int channels = 0;
    int sampleRate = 0;
    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

class ClipDecoder {
public:
    // Longest clip accepted: a hostile or broken header must not make us allocate without bound.
    static constexpr int64_t MAX_SECONDS = 15 * 60;
    static constexpr int MAX_CHANNELS = 32;
    static constexpr int MIN_RATE = 1000;
    static constexpr int MAX_RATE = 768000;
    // Largest sample magnitude kept (16 is 24 dB over full scale); non-finite samples become 0.
    static constexpr float MAX_SAMPLE = 16.0f;
    // One decoded sample as the mixer may take it: a float file may hold any bit pattern, so no sum
    // or filter downstream is ever handed NaN, infinity or a runaway level.
    static float Bounded(float sample) {
        return std::isfinite(sample) ? std::clamp(sample, -MAX_SAMPLE, MAX_SAMPLE) : 0.0f;
    }

    // Decodes a whole file; nullopt with `error` set when it cannot be read or holds no audio.
    static std::optional<DecodedAudio> Decode(const std::vector<uint8_t>& bytes, std::string& error);
    // Keeps mono and stereo as they are; more channels keep their first two (front left, right).
    static void ReduceToStereo(DecodedAudio& audio);
    // Converts the audio to `rate` with libsamplerate; false with `error` set when it fails.
    static bool Resample(DecodedAudio& audio, int rate, std::string& error);
};

}  // namespace engine
