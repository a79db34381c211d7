#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer;
    return mixer;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= SILENT_DB) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer::AudioMixer() {
    auto* master =
        groups_.emplace_back(std::make_unique<AudioMixerGroup>("Master", MixBus::Master, nullptr, this)).get();
    groups_.push_back(std::make_unique<AudioMixerGroup>("Music", MixBus::Music, master, this));
    groups_.push_back(std::make_unique<AudioMixerGroup>("Effects", MixBus::Effects, master, this));
    groups_.push_back(std::make_unique<AudioMixerGroup>("Drums", MixBus::Drums, master, this));
    parameters_ = {{"MasterVolume", MixBus::Master},
                   {"MusicVolume", MixBus::Music},
                   {"EffectVolume", MixBus::Effects},
                   {"DrumsVolume", MixBus::Drums}};
    std::map<std::string, float, std::less<>> defaults;
    for (const Parameter& p : parameters_) defaults[p.name] = 0.0f;
    snapshots_.push_back(std::make_unique<AudioMixerSnapshot>(DEFAULT_SNAPSHOT, this, std::move(defaults)));
    Reset();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups_) {
        if (group->name() == name) return group.get();
    }
    return nullptr;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& snapshot : snapshots_) {
        if (snapshot->name() == name) return snapshot.get();
    }
    return nullptr;
}

AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) {
    for (Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    return const_cast<AudioMixer*>(this)->FindParameter(name);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    Parameter* p = FindParameter(name);
    if (!p || std::isnan(value)) return false;
    p->value = std::clamp(value, SILENT_DB, MAX_DB);
    p->overridden = true;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    value = p->current();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    Parameter* p = FindParameter(name);
    if (!p) return false;
    p->overridden = false;
    return true;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float timeToReach) {
    for (Parameter& p : parameters_) {
        auto it = snapshot.values().find(p.name);
        p.transitionFrom = p.snapshotValue;
        p.transitionTo = it != snapshot.values().end() ? it->second : p.snapshotValue;
    }
    transitionElapsed_ = 0.0;
    transitionLength_ = std::max(0.0f, timeToReach);
    Advance(0.0);
}

void AudioMixer::Advance(double realDelta) {
    transitionElapsed_ = std::min(transitionLength_, transitionElapsed_ + std::max(0.0, realDelta));
    const auto t = static_cast<float>(transitionLength_ > 0.0 ? transitionElapsed_ / transitionLength_ : 1.0);
    for (Parameter& p : parameters_) p.snapshotValue = p.transitionFrom + (p.transitionTo - p.transitionFrom) * t;
}

void AudioMixer::Reset() {
    for (Parameter& p : parameters_) p = Parameter{p.name, p.bus};
    TransitionTo(*snapshots_.front(), 0.0f);
}

float AudioMixer::BusGain(MixBus bus) const {
    for (const Parameter& p : parameters_) {
        if (p.bus == bus) return DecibelsToGain(p.current());
    }
    return 1.0f;
}

}  // namespace engine
