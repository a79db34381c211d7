// AudioMixer: the game's mixer. Groups Master → Music, Effects, Drums; the exposed parameters
// "MasterVolume", "MusicVolume", "EffectVolume" and "DrumsVolume" set each group's volume in
// decibels (−80 dB and below is silence, at most +20 dB); the snapshot "DefaultString" holds the
// starting values. The audio system sends each group's gain to the audio thread, which moves to
// a new gain over one block. Game thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_mixer_snapshot.h"

namespace engine {

class AudioMixer {
public:
    static constexpr float SILENT_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;
    static constexpr const char* DEFAULT_SNAPSHOT = "DefaultString";

    // The one mixer of the game.
    static AudioMixer& Main();
    static float DecibelsToGain(float decibels);

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;

    // False, changing nothing, for a name that is not an exposed parameter (or a value that is
    // not a number). The value is clamped to [−80, +20] dB.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Hands the parameter back to the snapshots.
    bool ClearFloat(std::string_view name);

    void TransitionTo(const AudioMixerSnapshot& snapshot, float timeToReach);
    // Moves snapshot transitions on; the audio system calls it every frame.
    void Advance(double realDelta);
    // Back to the starting snapshot with nothing overridden.
    void Reset();

    // The linear gain the group's parameter asks for.
    float BusGain(MixBus bus) const;

private:
    struct Parameter {
        std::string name;
        MixBus bus;
        float snapshotValue = 0.0f;  // where the snapshots put it
        float transitionFrom = 0.0f;
        float transitionTo = 0.0f;
        bool overridden = false;  // SetFloat took it over
        float value = 0.0f;       // set by SetFloat
        float current() const { return overridden ? value : snapshotValue; }
    };

    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;

    std::string name_ = "AudioMixer";
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    std::vector<Parameter> parameters_;
    double transitionElapsed_ = 0.0;
    double transitionLength_ = 0.0;
};

}  // namespace engine
