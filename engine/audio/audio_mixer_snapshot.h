// AudioMixerSnapshot: a named set of values for the mixer's exposed parameters. Transitioning to
// a snapshot moves every parameter that SetFloat has not taken over towards the snapshot's value.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class AudioMixer;

class AudioMixerSnapshot {
public:
    AudioMixerSnapshot(std::string name, AudioMixer* mixer, std::map<std::string, float, std::less<>> values)
        : name_(std::move(name)), mixer_(mixer), values_(std::move(values)) {}

    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    const std::map<std::string, float, std::less<>>& values() const { return values_; }

    // Reaches the snapshot's values after `timeToReach` seconds of real time (at once for 0).
    void TransitionTo(float timeToReach);

private:
    std::string name_;
    AudioMixer* mixer_;
    std::map<std::string, float, std::less<>> values_;
};

}  // namespace engine
