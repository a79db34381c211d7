// Voice: one playing sound on the audio thread. It owns no memory: it reads an immutable clip
// buffer, or a long clip's stream, that the game thread keeps alive until the voice has let go of
// it. Commands change it at
// block starts; Render mixes its part of a block into its bus, starting mid-block when its DSP
// start frame falls inside the block.
#pragma once

#include <cstdint>

#include "engine/audio/audio_command.h"
#include "engine/audio/voice_state.h"

namespace engine {

class Voice {
public:
    // Applies one command addressed to this voice; `blockStart` is the DSP frame of the block
    // about to be rendered.
    void Apply(const AudioCommand& command, int64_t blockStart);
    // Adds this voice's frames of the block [blockStart, blockStart + frames) into `bus`
    // (interleaved stereo); `scratch` holds a block of stereo frames for a streamed clip's samples.
    void Render(float* bus, int64_t blockStart, int frames, float* scratch);
    void Publish(VoiceState& state) const;

    VoicePhase phase() const { return phase_; }
    MixBus bus() const { return bus_; }
    bool WantsRender() const { return phase_ == VoicePhase::Playing || phase_ == VoicePhase::Scheduled; }

private:
    void Start(const AudioCommand& command, int64_t blockStart);
    void Pause(int64_t blockStart);
    void Resume(int64_t blockStart);
    void UpdateTarget() { targetGain_ = mute_ ? 0.0f : volume_; }
    void AdvanceSilently(int frames);
    void MixFrames(float* bus, int first, int frames, float step, float* scratch);

    const float* samples_ = nullptr;
    AudioStream* stream_ = nullptr;  // instead of samples_ for a streamed clip
    bool waitForStream_ = false;     // a start "as soon as possible" waits until its stream has data
    int64_t frames_ = 0;
    int channels_ = 1;
    uint32_t generation_ = 0;
    VoicePhase phase_ = VoicePhase::Idle;
    int64_t position_ = 0;
    int64_t startFrame_ = 0;   // while Scheduled: the DSP frame to start on
    int64_t pausedDelay_ = 0;  // a pending start's remaining frames, kept while paused
    bool pausedWhileScheduled_ = false;
    int64_t startedFrame_ = -1;
    float volume_ = 1.0f;
    float gain_ = 0.0f;        // gain at the end of the last block
    float targetGain_ = 0.0f;  // reached at the end of the next block
    bool mute_ = false;
    bool loop_ = false;
    MixBus bus_ = MixBus::Direct;
};

}  // namespace engine
