// AudioCommand: one instruction from the game thread to the audio thread. Commands are plain
// values copied through the lock-free queue and applied at the start of the next block, in the
// order they were sent. A voice command names a slot and the generation it was started with, so
// a command meant for an earlier sound on a reused slot is ignored.
#pragma once

#include <cstdint>

#include "engine/audio/audio_format.h"

namespace engine {

class AudioStream;

enum class AudioCommandType : uint8_t {
    Start,      // begin a voice: clip, position, DSP start frame, gain, mute, loop, bus
    Stop,       // silence and rewind
    Pause,      // hold the playhead (and a pending start's remaining delay)
    Resume,     // continue a paused voice at the start of the block
    Seek,       // move the playhead (a streamed clip's voice gets a new stream with it)
    SetVolume,  // new gain, reached over one block
    SetMute,    // silent but still advancing
    SetLoop,
    SetBus,
    Release,     // forget the clip: the game thread may free it once this command is processed
    SetBusGain,  // a mixer group's linear gain, reached over one block
};

struct AudioCommand {
    // Start's `position` value meaning "keep the voice's own playhead" (continuing a paused voice).
    static constexpr int64_t KEEP_POSITION = -1;
    // Start's `frame` value meaning "as soon as possible", that is, the next block.
    static constexpr int64_t NEXT_BLOCK = -1;

    AudioCommandType type = AudioCommandType::Stop;
    MixBus bus = MixBus::Direct;
    bool mute = false;
    bool loop = false;
    int32_t slot = -1;
    uint32_t generation = 0;
    float value = 0.0f;  // volume or gain
    int32_t channels = 0;
    const float* samples = nullptr;
    AudioStream* stream = nullptr;  // Start and Seek of a streamed clip: the ring the voice reads from now on
    int64_t frames = 0;          // clip length in frames
    int64_t frame = NEXT_BLOCK;  // DSP frame to start on
    int64_t position = 0;        // clip frame
    uint64_t sequence = 0;       // stamped by the sender; published back once applied
};

}  // namespace engine
