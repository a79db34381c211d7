// AudioSourcePool: a fixed ring of audio sources on the Drums mixer group. The notes controller
// takes the next source of the ring for each note's drum sound. Sources are reused strictly in
// turn, playing or not, so the ring must hold more sources than there are note sounds waiting at
// any one time.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

class AudioSourcePool : public engine::Component {
public:
    int initPoolSize = 0;  // set in the scene set-up
    int poolSize = 0;
    std::vector<engine::AudioSource*> asList;
    int currentIndex = 0;

    engine::AudioSource* PoolAudioSource();
    void StopAllAudioSources();

protected:
    void Start() override;

private:
    void CreateSources();
};
