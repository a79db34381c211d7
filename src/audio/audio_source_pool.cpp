/*
 * Creates the sources once, at Start or at the first request, whichever comes first, then lends
 * them out in a circle through currentIndex.
 */
#include "src/audio/audio_source_pool.h"

#include <cassert>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "src/audio/audio_manager.h"

void AudioSourcePool::Start() { CreateSources(); }

void AudioSourcePool::CreateSources() {
    // A filled list ends the call, so Start adds no second set after an early request.
    if (!asList.empty()) return;
    poolSize = initPoolSize;
    engine::AudioMixerGroup* drums = AudioManager::Instance()->GetAudioMixerGroup(AudioMixerGroupsNames::Drums);
    for (int k = 0; k < initPoolSize; ++k) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->outputAudioMixerGroup = drums;
        source->playOnAwake = false;
        asList.push_back(source);
    }
}

engine::AudioSource* AudioSourcePool::PoolAudioSource() {
    // A note may ask before the pool's first frame (a stage started in the frame the object was made).
    CreateSources();
    assert(poolSize > 0 && "AudioSourcePool needs initPoolSize > 0 in its set-up");
    engine::AudioSource* source = asList[currentIndex];
    // With poolSize 3 the index goes 0, 1, 2 and back to 0.
    currentIndex = (currentIndex + 1) % poolSize;
    return source;
}

void AudioSourcePool::StopAllAudioSources() {
    for (engine::AudioSource* source : asList) source->Stop();
}
