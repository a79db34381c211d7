#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_system.h"

namespace engine {

AudioSource::AudioSource() {
    registryIndex_ = all_.size();
    all_.push_back(this);
}

AudioSource::~AudioSource() {
    Follow(nullptr);
    for (AudioSource* follower : followers_) follower->leader_ = nullptr;
    all_[registryIndex_] = all_.back();
    all_[registryIndex_]->registryIndex_ = registryIndex_;
    all_.pop_back();
    if (VoiceTable* voices = Voices()) {
        for (const OneShot& shot : oneShots_) voices->Stop(shot.voice);
        voices->ReleaseSlot(slot_);
    }
}

void AudioSource::SyncAll() {
    for (AudioSource* source : all_) source->Sync();
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

VoiceTable* AudioSource::Voices() const {
    AudioSystem* system = AudioSystem::Current();
    if (!system || system->epoch() != epoch_ || slot_ < 0) return nullptr;
    return &system->voices();
}

bool AudioSource::Attach() {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return false;
    if (system->epoch() != epoch_) {
        epoch_ = system->epoch();
        slot_ = system->voices().AcquireSlot();
        voice_ = {};
        voiceClip_.reset();
        oneShots_.clear();
    }
    return slot_ >= 0;
}

float AudioSource::VoiceVolume() const { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

MixBus AudioSource::Bus() const { return outputAudioMixerGroup ? outputAudioMixerGroup->bus() : MixBus::Direct; }

void AudioSource::Follow(AudioSource* leader) {
    if (leader == this) return;
    if (leader_) std::erase(leader_->followers_, this);
    leader_ = leader;
    if (leader_) leader_->followers_.push_back(this);
}

void AudioSource::Play() { StartVoice(AudioCommand::NEXT_BLOCK); }

void AudioSource::PlayScheduled(double time) {
    // Anything before frame 0 is in the past as well; the voice then starts at the next block.
    const double frame = std::max(0.0, std::round(time * SAMPLE_RATE));
    StartVoice(static_cast<int64_t>(frame));
}

void AudioSource::StartVoice(int64_t frame) {
    if (!clip || !Attach()) return;
    VoiceStart start;
    start.clip = clip;
    start.frame = frame;
    // A paused voice continues where it stood, unless the clip changed since.
    start.position = (cue_ == AudioCommand::KEEP_POSITION && clip != voiceClip_) ? 0 : cue_;
    const int64_t position = start.position;
    start.volume = VoiceVolume();
    start.mute = mute;
    start.loop = loop;
    start.bus = Bus();
    voice_ = Voices()->Start(slot_, std::move(start));
    voiceClip_ = clip;
    cue_ = 0;
    sentVolume_ = volume;
    sentMute_ = mute;
    sentLoop_ = loop;
    sentGroup_ = outputAudioMixerGroup;
    for (AudioSource* follower : followers_) {
        follower->cue_ = position;
        follower->StartVoice(frame);
    }
}

void AudioSource::PruneOneShots() {
    VoiceTable* voices = Voices();
    std::erase_if(oneShots_, [voices](const OneShot& shot) {
        return !voices || !voices->IsCurrent(shot.voice) || !IsActivePhase(voices->Phase(shot.voice));
    });
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !Attach()) return;
    PruneOneShots();
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    VoiceStart start;
    start.clip = std::move(oneShot);
    start.volume = VoiceVolume() * scale;
    start.mute = mute;
    start.bus = Bus();
    const VoiceHandle shot = Voices()->StartTransient(std::move(start));
    if (shot.valid()) oneShots_.push_back({shot, scale});
}

void AudioSource::Pause() {
    VoiceTable* voices = Voices();
    if (!voices) return;
    const VoicePhase phase = voices->Phase(voice_);
    if (phase == VoicePhase::Playing || phase == VoicePhase::Scheduled) {
        voices->Pause(voice_);
        cue_ = AudioCommand::KEEP_POSITION;
    }
    for (const OneShot& shot : oneShots_) voices->Pause(shot.voice);
    for (AudioSource* follower : followers_) follower->Pause();
}

void AudioSource::UnPause() {
    VoiceTable* voices = Voices();
    if (!voices) return;
    if (voices->Phase(voice_) == VoicePhase::Paused) {
        voices->Resume(voice_);
        cue_ = 0;
    }
    for (const OneShot& shot : oneShots_) voices->Resume(shot.voice);
    for (AudioSource* follower : followers_) follower->UnPause();
}

void AudioSource::Stop() {
    cue_ = 0;
    for (AudioSource* follower : followers_) follower->Stop();
    VoiceTable* voices = Voices();
    if (!voices) return;
    voices->Stop(voice_);
    for (const OneShot& shot : oneShots_) voices->Stop(shot.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    VoiceTable* voices = Voices();
    if (!voices) return false;
    auto sounding = [voices](VoiceHandle v) {
        const VoicePhase phase = voices->Phase(v);
        return phase == VoicePhase::Playing || phase == VoicePhase::Scheduled;
    };
    if (sounding(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return sounding(s.voice); });
}

int64_t AudioSource::timeSamples() const {
    if (VoiceTable* voices = Voices(); voices && IsActivePhase(voices->Phase(voice_))) return voices->Position(voice_);
    return cue_ == AudioCommand::KEEP_POSITION ? 0 : cue_;
}

double AudioSource::time() const { return FramesToSeconds(timeSamples()); }

void AudioSource::SetTimeSamples(int64_t frames) {
    for (AudioSource* follower : followers_) follower->SetTimeSamples(frames);
    if (!clip) return;
    frames = std::clamp<int64_t>(frames, 0, clip->samples());
    VoiceTable* voices = Voices();
    const bool active = voices && IsActivePhase(voices->Phase(voice_)) && voiceClip_ == clip;
    if (active) voices->Seek(voice_, frames);
    // A paused voice holds the new position itself; otherwise the next start begins there.
    const bool paused = active && voices->Phase(voice_) == VoicePhase::Paused;
    cue_ = paused ? AudioCommand::KEEP_POSITION : frames;
}

void AudioSource::SetTime(double seconds) {
    if (std::isnan(seconds)) return;
    SetTimeSamples(static_cast<int64_t>(std::llround(std::max(0.0, seconds) * SAMPLE_RATE)));
}

int64_t AudioSource::startedFrame() const {
    VoiceTable* voices = Voices();
    return voices ? voices->StartedFrame(voice_) : -1;
}

void AudioSource::Sync() {
    VoiceTable* voices = Voices();
    if (!voices) return;
    const bool volumeChanged = volume != sentVolume_;
    const bool muteChanged = mute != sentMute_;
    const bool groupChanged = outputAudioMixerGroup != sentGroup_;
    if (!volumeChanged && !muteChanged && !groupChanged && loop == sentLoop_) return;
    PruneOneShots();
    if (IsActivePhase(voices->Phase(voice_))) {
        if (volumeChanged) voices->SetVolume(voice_, VoiceVolume());
        if (muteChanged) voices->SetMute(voice_, mute);
        if (loop != sentLoop_) voices->SetLoop(voice_, loop);
        if (groupChanged) voices->SetBus(voice_, Bus());
    }
    for (const OneShot& shot : oneShots_) {
        if (volumeChanged) voices->SetVolume(shot.voice, VoiceVolume() * shot.volumeScale);
        if (muteChanged) voices->SetMute(shot.voice, mute);
        if (groupChanged) voices->SetBus(shot.voice, Bus());
    }
    sentVolume_ = volume;
    sentMute_ = mute;
    sentLoop_ = loop;
    sentGroup_ = outputAudioMixerGroup;
}

}  // namespace engine
