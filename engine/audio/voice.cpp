#include "engine/audio/voice.h"

#include <algorithm>

#include "engine/audio/audio_stream.h"
#include "engine/audio/mix_kernels.h"

namespace engine {

void Voice::Apply(const AudioCommand& command, int64_t blockStart) {
    if (command.type == AudioCommandType::Start) {
        Start(command, blockStart);
        return;
    }
    if (command.generation != generation_) return;  // meant for an earlier sound on this slot
    switch (command.type) {
        case AudioCommandType::Stop:
            phase_ = VoicePhase::Idle;
            position_ = 0;
            break;
        case AudioCommandType::Pause: Pause(blockStart); break;
        case AudioCommandType::Resume: Resume(blockStart); break;
        case AudioCommandType::Seek:
            position_ = std::clamp<int64_t>(command.position, 0, frames_);
            if (command.stream) stream_ = command.stream;
            break;
        case AudioCommandType::SetVolume:
            volume_ = command.value;
            UpdateTarget();
            break;
        case AudioCommandType::SetMute:
            mute_ = command.mute;
            UpdateTarget();
            break;
        case AudioCommandType::SetLoop: loop_ = command.loop; break;
        case AudioCommandType::SetBus: bus_ = command.bus; break;
        case AudioCommandType::Release:
            samples_ = nullptr;
            stream_ = nullptr;
            frames_ = 0;
            phase_ = VoicePhase::Idle;
            position_ = 0;
            break;
        default: break;
    }
}

void Voice::Start(const AudioCommand& command, int64_t blockStart) {
    const bool sameClip = command.samples == samples_ && command.frames == frames_ &&
                          (command.stream != nullptr) == (stream_ != nullptr);
    samples_ = command.samples;
    stream_ = command.stream;
    frames_ = command.frames;
    channels_ = command.channels == 2 ? 2 : 1;
    generation_ = command.generation;
    if (command.position != AudioCommand::KEEP_POSITION || !sameClip) {
        position_ = std::clamp<int64_t>(std::max<int64_t>(command.position, 0), 0, frames_);
    }
    startFrame_ = command.frame == AudioCommand::NEXT_BLOCK ? blockStart : command.frame;
    waitForStream_ = stream_ && command.frame == AudioCommand::NEXT_BLOCK;
    pausedWhileScheduled_ = false;
    startedFrame_ = -1;
    volume_ = command.value;
    mute_ = command.mute;
    loop_ = command.loop;
    bus_ = command.bus;
    UpdateTarget();
    gain_ = targetGain_;  // a fresh start sounds at its full level on its first frame
    phase_ = ((samples_ || stream_) && frames_ > 0) ? VoicePhase::Scheduled : VoicePhase::Finished;
}

void Voice::Pause(int64_t blockStart) {
    if (phase_ == VoicePhase::Playing) {
        pausedWhileScheduled_ = false;
    } else if (phase_ == VoicePhase::Scheduled) {
        pausedWhileScheduled_ = true;
        pausedDelay_ = std::max<int64_t>(0, startFrame_ - blockStart);
    } else {
        return;
    }
    phase_ = VoicePhase::Paused;
}

void Voice::Resume(int64_t blockStart) {
    if (phase_ != VoicePhase::Paused) return;
    if (pausedWhileScheduled_) {
        // The wait that was left when it paused starts again from here.
        startFrame_ = blockStart + pausedDelay_;
        phase_ = VoicePhase::Scheduled;
    } else {
        phase_ = VoicePhase::Playing;
    }
}

void Voice::Render(float* bus, int64_t blockStart, int frames, float* scratch) {
    int first = 0;
    if (phase_ == VoicePhase::Scheduled) {
        if (startFrame_ >= blockStart + frames) return;
        // A start with no set frame may as well wait for its first samples rather than skip them.
        if (waitForStream_ && !stream_->Ready(frames)) return;
        waitForStream_ = false;
        first = static_cast<int>(std::max<int64_t>(0, startFrame_ - blockStart));
        startedFrame_ = blockStart + first;
        phase_ = VoicePhase::Playing;
        gain_ = targetGain_;
    }
    if (phase_ != VoicePhase::Playing) return;
    const float step = (targetGain_ - gain_) / static_cast<float>(frames);
    if (gain_ == 0.0f && targetGain_ == 0.0f) {
        AdvanceSilently(frames - first);
    } else {
        MixFrames(bus, first, frames, step, scratch);
    }
    gain_ = targetGain_;
}

void Voice::MixFrames(float* bus, int first, int frames, float step, float* scratch) {
    int i = first;
    while (i < frames && phase_ == VoicePhase::Playing) {
        const int n = static_cast<int>(std::min<int64_t>(frames - i, frames_ - position_));
        const float* src = scratch;
        if (stream_) {
            stream_->Read(scratch, n);
        } else {
            src = samples_ + position_ * channels_;
        }
        const float gain = gain_ + step * static_cast<float>(i);
        float* dst = bus + 2 * i;
        if (step == 0.0f) {
            channels_ == 2 ? mix::AddStereo(dst, src, n, gain) : mix::AddMono(dst, src, n, gain);
        } else {
            channels_ == 2 ? mix::AddStereoRamp(dst, src, n, gain, step) : mix::AddMonoRamp(dst, src, n, gain, step);
        }
        i += n;
        position_ += n;
        if (position_ >= frames_) {
            if (loop_) {
                position_ = 0;
            } else {
                phase_ = VoicePhase::Finished;
            }
        }
    }
}

void Voice::AdvanceSilently(int frames) {
    if (stream_) {
        // The stream runs on past the clip's end, so it moves by exactly what the playhead does.
        const int64_t moved = loop_ ? frames : std::min<int64_t>(frames, frames_ - position_);
        stream_->Skip(moved);
    }
    if (loop_) {
        position_ = (position_ + frames) % frames_;
        return;
    }
    position_ = std::min<int64_t>(position_ + frames, frames_);
    if (position_ >= frames_) phase_ = VoicePhase::Finished;
}

void Voice::Publish(VoiceState& state) const {
    state.position.store(position_, std::memory_order_relaxed);
    state.startedFrame.store(startedFrame_, std::memory_order_relaxed);
    state.generation.store(generation_, std::memory_order_relaxed);
    state.phase.store(phase_, std::memory_order_relaxed);
}

}  // namespace engine
