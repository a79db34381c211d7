#include "engine/audio/audio_mixer_snapshot.h"

#include "engine/audio/audio_mixer.h"

namespace engine {

void AudioMixerSnapshot::TransitionTo(float timeToReach) { mixer_->TransitionTo(*this, timeToReach); }

}  // namespace engine
