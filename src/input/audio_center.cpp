#include "src/input/audio_center.h"

#include "engine/core/world.h"

using engine::platform::SoundPool;

void AudioCenter::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
    MakePlayers();
}

void AudioCenter::MakePlayers() {
    if (soundObj && soundObj2 && soundObj3) return;
    soundObj = std::make_unique<SoundPool>(MAX_STREAMS);
    soundObj2 = std::make_unique<SoundPool>(MAX_STREAMS);
    soundObj3 = std::make_unique<SoundPool>(MAX_STREAMS);
}

int AudioCenter::loadSound(const std::string& soundName) {
    MakePlayers();
    const std::string path = SOUNDS_FOLDER + soundName + SOUNDS_EXTENSION;
    soundObj->Load(path);
    soundObj2->Load(path);
    return soundObj3->Load(path);
}

void AudioCenter::playSound(int soundId, float volume) {
    MakePlayers();
    soundObj->Play(soundId, volume);
}

void AudioCenter::playSound(int soundId, float volume, int64_t frame) {
    MakePlayers();
    soundObj->PlayScheduled(soundId, volume, frame);
}

void AudioCenter::unloadSound(int soundId) {
    MakePlayers();
    soundObj->Unload(soundId);
    soundObj2->Unload(soundId);
    soundObj3->Unload(soundId);
}

void AudioCenter::Release() {
    soundObj.reset();
    soundObj2.reset();
    soundObj3.reset();
    instance = nullptr;
}
