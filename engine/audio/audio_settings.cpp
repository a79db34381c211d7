#include "engine/audio/audio_settings.h"

#include "engine/audio/audio_system.h"

namespace engine {

double AudioSettings::dspTime() { return FramesToSeconds(dspFrames()); }

int64_t AudioSettings::dspFrames() {
    const AudioSystem* system = AudioSystem::Current();
    return system ? system->renderedFrames() : 0;
}

int AudioSettings::dspBufferSize() {
    const AudioSystem* system = AudioSystem::Current();
    return system ? system->blockFrames() : DEFAULT_BLOCK_FRAMES;
}

}  // namespace engine
