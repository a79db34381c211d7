#include "engine/platform/sound_pool.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine::platform {

SoundPool::SoundPool(int maxStreams) : maxStreams_(std::max(1, maxStreams)) {}

SoundPool::~SoundPool() {
    AudioSystem* system = AudioSystem::Current();
    if (!system || system->epoch() != epoch_) return;
    for (VoiceHandle voice : voices_) system->voices().Stop(voice);
}

int SoundPool::Load(std::string_view path) {
    const int id = nextId_++;
    auto clip = AudioClip::Load(path);
    if (clip) sounds_[id] = std::move(clip);
    return id;
}

void SoundPool::Unload(int soundId) { sounds_.erase(soundId); }

void SoundPool::Prune() {
    AudioSystem* system = AudioSystem::Current();
    if (!system || system->epoch() != epoch_) {
        voices_.clear();
        epoch_ = system ? system->epoch() : 0;
        return;
    }
    VoiceTable& table = system->voices();
    std::erase_if(voices_, [&table](VoiceHandle v) { return !table.IsCurrent(v) || !IsActivePhase(table.Phase(v)); });
}

int SoundPool::playingVoices() {
    Prune();
    return static_cast<int>(voices_.size());
}

VoiceHandle SoundPool::Play(int soundId, float volume) { return PlayScheduled(soundId, volume, AudioCommand::NEXT_BLOCK); }

int64_t SoundPool::TapFrame(int64_t eventFrame) {
    AudioSystem* system = AudioSystem::Current();
    return std::max<int64_t>(0, eventFrame) + (system ? system->blockFrames() : DEFAULT_BLOCK_FRAMES);
}

VoiceHandle SoundPool::PlayScheduled(int soundId, float volume, int64_t frame) {
    auto it = sounds_.find(soundId);
    if (it == sounds_.end()) {
        Log::Warning(Log::Cat("sound pool: no sample loaded with id ", soundId));
        return {};
    }
    Prune();
    AudioSystem* system = AudioSystem::Current();
    if (!system) return {};
    VoiceStart start;
    start.clip = it->second;
    start.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    start.bus = MixBus::Direct;
    start.frame = frame;
    VoiceHandle reuse;
    if (static_cast<int>(voices_.size()) >= maxStreams_) {
        reuse = voices_.front();  // the oldest voice makes room
        voices_.pop_front();
    }
    const VoiceHandle voice = system->voices().StartTransient(std::move(start), reuse);
    if (voice.valid()) voices_.push_back(voice);
    return voice;
}

}  // namespace engine::platform
