// AudioCenter: the thin static bridge to the low-latency sample player. It owns three sample
// players made alike (each allowing 50 sounds at once) and loads every sample into all three in
// the same order, so the three hand out the same id for it; the id the third gives is played on
// the first. On desktop the players are the engine's SoundPool: decoded samples started at the
// next audio block, straight to the output past the mixer.
//
// The first instance keeps the players for the rest of the run; a later instance removes itself.
// The static calls make the players on first use as well, so a load before any instance exists
// still works.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/ref.h"
#include "engine/platform/sound_pool.h"

class AudioCenter : public engine::Component {
public:
    static constexpr int MAX_STREAMS = 50;
    static constexpr const char* SOUNDS_FOLDER = "Resources/Sounds/";
    static constexpr const char* SOUNDS_EXTENSION = ".mp3";

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Ref<AudioCenter> instance;
        std::unique_ptr<engine::platform::SoundPool> soundObj;
        std::unique_ptr<engine::platform::SoundPool> soundObj2;
        std::unique_ptr<engine::platform::SoundPool> soundObj3;
    };
    static inline engine::Ref<AudioCenter>& instance = engine::Context<State>().instance;
    static inline std::unique_ptr<engine::platform::SoundPool>& soundObj = engine::Context<State>().soundObj;
    static inline std::unique_ptr<engine::platform::SoundPool>& soundObj2 = engine::Context<State>().soundObj2;
    static inline std::unique_ptr<engine::platform::SoundPool>& soundObj3 = engine::Context<State>().soundObj3;

    // Loads "Resources/Sounds/" + soundName + ".mp3" into the three players; the id of the third.
    static int loadSound(const std::string& soundName);
    // Plays on the first player only; volume 0 to 1.
    static void playSound(int soundId, float volume);
    // The same, starting on DSP frame `frame`.
    static void playSound(int soundId, float volume, int64_t frame);
    static void unloadSound(int soundId);

    // Lets go of the three players and their samples (end of the run, and between tests).
    static void Release();

protected:
    void Awake() override;

private:
    static void MakePlayers();
};
