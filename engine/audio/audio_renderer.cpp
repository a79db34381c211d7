#include "engine/audio/audio_renderer.h"

#include <algorithm>

#include "engine/audio/mix_kernels.h"

namespace engine {

AudioRenderer::AudioRenderer(int blockFrames, bool limiter)
    : blockFrames_(std::clamp(blockFrames, MIN_BLOCK_FRAMES, MAX_BLOCK_FRAMES)),
      limiter_(limiter),
      buses_(static_cast<size_t>(MIX_BUS_COUNT) * blockFrames_ * OUTPUT_CHANNELS, 0.0f),
      scratch_(static_cast<size_t>(blockFrames_) * OUTPUT_CHANNELS, 0.0f) {
    busGain_.fill(1.0f);
    busTarget_.fill(1.0f);
}

uint64_t AudioRenderer::Push(AudioCommand command) {
    command.sequence = nextSequence_;
    if (!queue_.Push(command)) return 0;
    return nextSequence_++;
}

void AudioRenderer::ApplyCommands() {
    AudioCommand command;
    while (queue_.Pop(command)) {
        applied_ = command.sequence;
        if (command.type == AudioCommandType::SetBusGain) {
            ApplyBusGain(command);
            continue;
        }
        if (command.slot < 0 || command.slot >= MAX_VOICES) continue;
        Voice& voice = voices_[static_cast<size_t>(command.slot)];
        voice.Apply(command, frame_);
        touched_.Insert(command.slot);
        if (voice.WantsRender()) rendering_.Insert(command.slot);
    }
}

void AudioRenderer::StartStrikes() {
    StrikeStart strike;
    while (strikes_.Pop(strike)) {
        const int slot = GAME_VOICES + nextStrikeVoice_;
        nextStrikeVoice_ = (nextStrikeVoice_ + 1) % STRIKE_VOICES;
        AudioCommand start;
        start.type = AudioCommandType::Start;
        start.bus = MixBus::Direct;
        start.slot = slot;
        start.generation = ++strikeGeneration_;
        start.value = strike.gain;
        start.channels = strike.channels;
        start.samples = strike.samples;
        start.frames = strike.frames;
        // Late strikes start at once, from the head of the sample.
        start.frame = std::max(strike.frame, frame_);
        Voice& voice = voices_[static_cast<size_t>(slot)];
        voice.Apply(start, frame_);
        touched_.Insert(slot);
        if (voice.WantsRender()) rendering_.Insert(slot);
    }
}

void AudioRenderer::ApplyBusGain(const AudioCommand& command) {
    const auto bus = static_cast<size_t>(command.bus);
    if (bus >= busTarget_.size()) return;
    busTarget_[bus] = command.value;
}

void AudioRenderer::RenderBlock(float* out) {
    ApplyCommands();
    StartStrikes();
    const int n = blockFrames_;
    const size_t samples = static_cast<size_t>(n) * OUTPUT_CHANNELS;
    std::fill(out, out + samples, 0.0f);

    // Voices: Direct ones straight into the output, the others into their bus, which is cleared
    // the first time a voice uses it this block.
    std::array<bool, MIX_BUS_COUNT> used{};
    for (int i = 0; i < rendering_.size();) {
        const int slot = rendering_[i];
        Voice& voice = voices_[static_cast<size_t>(slot)];
        touched_.Insert(slot);
        if (!voice.WantsRender()) {  // stopped or paused by a command of this block
            rendering_.RemoveAt(i);
            continue;
        }
        const MixBus bus = voice.bus();
        float* target = out;
        if (bus != MixBus::Direct) {
            target = Bus(bus);
            if (!used[static_cast<size_t>(bus)]) std::fill(target, target + samples, 0.0f);
            used[static_cast<size_t>(bus)] = true;
        }
        voice.Render(target, frame_, n, scratch_.data());
        ++i;
    }

    // Group stage: each group into Master with its gain.
    float* master = Bus(MixBus::Master);
    for (MixBus group : {MixBus::Music, MixBus::Effects, MixBus::Drums}) {
        const auto g = static_cast<size_t>(group);
        if (used[g]) {
            if (!used[0]) std::fill(master, master + samples, 0.0f);
            used[0] = true;
            mix::AddStereoBlock(master, Bus(group), n, busGain_[g], busTarget_[g]);
        }
        busGain_[g] = busTarget_[g];
    }
    // Master stage.
    if (used[0]) mix::AddStereoBlock(out, master, n, busGain_[0], busTarget_[0]);
    busGain_[0] = busTarget_[0];
    if (limiter_) mix::SoftLimitBlock(out, static_cast<int>(samples));

    for (int i = 0; i < touched_.size(); ++i) {
        const int slot = touched_[i];
        voices_[static_cast<size_t>(slot)].Publish(states_[static_cast<size_t>(slot)]);
    }
    touched_.Clear();
    frame_ += n;
    renderedFrames_.store(frame_, std::memory_order_release);
    appliedSequence_.store(applied_, std::memory_order_release);
}

}  // namespace engine
