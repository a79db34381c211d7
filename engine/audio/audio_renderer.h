// AudioRenderer: the mix, shared by the game thread and the audio thread.
//
// Game thread: Push() commands into the lock-free queue; read the DSP clock, the sequence number
// of the last applied command and every voice's published state through atomics.
// Audio thread: RenderBlock() applies the queued commands, zero-fills the buses, adds every voice
// with its gain into its bus, then runs the group stage (Music, Effects, Drums into Master, each
// with its gain) and the master stage, and finally publishes the voices' states, the applied
// sequence and the new frame count. It never allocates, locks, logs or does I/O.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_command.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/spsc_queue.h"
#include "engine/audio/strike_queue.h"
#include "engine/audio/voice.h"
#include "engine/audio/voice_state.h"

namespace engine {

class AudioRenderer {
    // A set of voice slots with constant-time insert and remove, iterated as a packed list.
    class SlotList {
    public:
        void Insert(int slot) {
            if (member_[static_cast<size_t>(slot)]) return;
            member_[static_cast<size_t>(slot)] = true;
            slots_[static_cast<size_t>(count_++)] = static_cast<int16_t>(slot);
        }
        // Removes the entry at `index`; the last entry takes its place.
        void RemoveAt(int index) {
            member_[static_cast<size_t>(slots_[static_cast<size_t>(index)])] = false;
            slots_[static_cast<size_t>(index)] = slots_[static_cast<size_t>(--count_)];
        }
        void Clear() {
            for (int i = 0; i < count_; ++i) member_[static_cast<size_t>(slots_[static_cast<size_t>(i)])] = false;
            count_ = 0;
        }
        int size() const { return count_; }
        int operator[](int index) const { return slots_[static_cast<size_t>(index)]; }

    private:
        std::array<int16_t, MAX_VOICES> slots_{};
        std::array<bool, MAX_VOICES> member_{};
        int count_ = 0;
    };

public:
    static constexpr size_t QUEUE_CAPACITY = 8192;

    // `limiter` switches the output stage's safety limiter on; tests of the raw mix switch it off.
    explicit AudioRenderer(int blockFrames, bool limiter = true);

    int blockFrames() const { return blockFrames_; }

    // --- game thread ---
    // Stamps the command with the next sequence number and queues it; 0 when the queue is full.
    uint64_t Push(AudioCommand command);
    uint64_t lastPushed() const { return nextSequence_ - 1; }
    // Every command up to this sequence number has been applied and its effect published.
    uint64_t appliedSequence() const { return appliedSequence_.load(std::memory_order_acquire); }
    int64_t renderedFrames() const { return renderedFrames_.load(std::memory_order_acquire); }
    const VoiceState& state(int slot) const { return states_[static_cast<size_t>(slot)]; }

    // --- any thread ---
    // Queues a sound to start on its own frame, past the mixer, on one of the strike voices; false
    // when the queue is full.
    bool PushStrike(const StrikeStart& strike) { return strikes_.Push(strike); }

    // --- audio thread ---
    // Renders the next block into `out` (blockFrames interleaved stereo frames).
    void RenderBlock(float* out);

private:
    void ApplyCommands();
    void StartStrikes();
    void ApplyBusGain(const AudioCommand& command);
    float* Bus(MixBus bus) { return buses_.data() + static_cast<size_t>(bus) * blockFrames_ * OUTPUT_CHANNELS; }

    const int blockFrames_;
    const bool limiter_;
    SpscQueue<AudioCommand, QUEUE_CAPACITY> queue_;
    StrikeQueue strikes_;
    int nextStrikeVoice_ = 0;
    uint32_t strikeGeneration_ = 0;
    uint64_t nextSequence_ = 1;  // producer only

    // Audio-thread state.
    std::array<Voice, MAX_VOICES> voices_{};
    // Voices that render (scheduled or playing) and voices with state to publish at the end of the
    // block, as short lists so a block costs nothing for the slots that are idle.
    SlotList rendering_;
    SlotList touched_;
    std::vector<float> buses_;  // one block per bus; Direct is unused (it goes straight to the output)
    std::vector<float> scratch_;  // a streamed voice's samples for the block
    std::array<float, MIX_BUS_COUNT> busGain_{};
    std::array<float, MIX_BUS_COUNT> busTarget_{};
    int64_t frame_ = 0;
    uint64_t applied_ = 0;

    // Published to the game thread.
    std::array<VoiceState, MAX_VOICES> states_{};
    std::atomic<int64_t> renderedFrames_{0};
    std::atomic<uint64_t> appliedSequence_{0};
};

}  // namespace engine
