// StrikeQueue: sounds to start on an exact DSP frame, sent to the audio thread from threads other
// than the game's (a drum kit's MIDI threads, which may be several). Senders take turns through a
// spin flag held for a copy only; the audio thread takes the strikes at the start of each block
// without ever waiting. A full queue drops the strike rather than block its sender.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/audio/spsc_queue.h"

namespace engine {

struct StrikeStart {
    const float* samples = nullptr;  // kept alive by the sender for as long as the audio system runs
    int64_t frames = 0;
    int32_t channels = 1;
    float gain = 1.0f;
    int64_t frame = 0;  // DSP frame to start on; a frame already past starts at the next block
};

class StrikeQueue {
public:
    static constexpr size_t CAPACITY = 256;

    // Any thread but the audio thread.
    bool Push(const StrikeStart& strike) {
        while (busy_.test_and_set(std::memory_order_acquire)) {
        }
        const bool queued = queue_.Push(strike);
        busy_.clear(std::memory_order_release);
        return queued;
    }
    // Audio thread.
    bool Pop(StrikeStart& strike) { return queue_.Pop(strike); }

private:
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    SpscQueue<StrikeStart, CAPACITY> queue_;
};

}  // namespace engine
