// The fixed output format of the audio engine and the buses of the mix. Every clip is converted to
// this rate when it is loaded, so the mixer never resamples.
#pragma once

#include <cstdint>

namespace engine {

inline constexpr int SAMPLE_RATE = 48000;
inline constexpr int OUTPUT_CHANNELS = 2;  // interleaved stereo float
inline constexpr int DEFAULT_BLOCK_FRAMES = 256;
inline constexpr int MIN_BLOCK_FRAMES = 16;
inline constexpr int MAX_BLOCK_FRAMES = 8192;
// Voices the renderer can play at once: every audio source, one-shot and sample-pool voice.
inline constexpr int MAX_VOICES = 256;
// The last voice slots belong to the audio thread alone: strikes started from another thread
// (a drum kit's) play on them, taken in turn. The game thread's voice table never lends them.
inline constexpr int STRIKE_VOICES = 16;
inline constexpr int GAME_VOICES = MAX_VOICES - STRIKE_VOICES;

// Where a voice is summed. Music, Effects and Drums are groups below Master; Direct bypasses the
// mixer (sources without an output group, and the sample pools, which apply their own volume).
enum class MixBus : uint8_t { Master, Music, Effects, Drums, Direct };
inline constexpr int MIX_BUS_COUNT = 5;

inline constexpr double FramesToSeconds(int64_t frames) { return static_cast<double>(frames) / SAMPLE_RATE; }

}  // namespace engine
