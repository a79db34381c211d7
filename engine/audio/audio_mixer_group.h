// AudioMixerGroup: one group of the mixer (Master, Music, Effects, Drums). An audio source routed
// to a group is summed into that group's bus and scaled by the group's volume parameter.
#pragma once

#include <string>

#include "engine/audio/audio_format.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, MixBus bus, AudioMixerGroup* parent, AudioMixer* mixer)
        : name_(std::move(name)), bus_(bus), parent_(parent), mixer_(mixer) {}

    const std::string& name() const { return name_; }
    MixBus bus() const { return bus_; }
    AudioMixerGroup* parent() const { return parent_; }  // null for Master
    AudioMixer* audioMixer() const { return mixer_; }

private:
    std::string name_;
    MixBus bus_;
    AudioMixerGroup* parent_;
    AudioMixer* mixer_;
};

}  // namespace engine
