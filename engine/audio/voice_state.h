// VoiceState: what the audio thread publishes about one voice after every block, read by the game
// thread without locks. VoiceHandle names one sound started on a voice slot.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

enum class VoicePhase : uint8_t {
    Idle,       // never started, stopped or released
    Scheduled,  // started, waiting for its DSP start frame
    Playing,
    Paused,
    Finished,  // a non-looping clip reached its end
};

inline bool IsActivePhase(VoicePhase phase) {
    return phase == VoicePhase::Scheduled || phase == VoicePhase::Playing || phase == VoicePhase::Paused;
}

// The audio thread must never wait on these, on any platform we ship to.
static_assert(std::atomic<int64_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free);

struct VoiceState {
    std::atomic<VoicePhase> phase{VoicePhase::Idle};
    std::atomic<uint32_t> generation{0};
    std::atomic<int64_t> position{0};       // clip frame the next block continues from
    std::atomic<int64_t> startedFrame{-1};  // DSP frame of the first sample, -1 before it sounded
};

struct VoiceHandle {
    int32_t slot = -1;
    uint32_t generation = 0;

    bool valid() const { return slot >= 0; }
    bool operator==(const VoiceHandle&) const = default;
};

}  // namespace engine
