// GameManager: the application-state object. Made from its template the first time anything asks
// for Instance and kept across every scene change, it carries the game controller, the chart
// player with the song's audio source and the ring of audio sources for note sounds, holds the
// user's settings, and loads scenes by level.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "src/persistence/settings.h"

namespace engine {
class Scene;
}
class AudioManager;
class AudioSourcePool;
class GameController;
class MidiPlayer;

class GameManager : public engine::Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/GameManager";
    // Build index of the main menu; the five level scenes follow it.
    static constexpr int MAIN_MENU_BUILD_INDEX = 1;

    Settings settings;
    GameController* gameController = nullptr;
    MidiPlayer* midiPlayer = nullptr;
    AudioSourcePool* audioSourcePool = nullptr;
    AudioManager* audioManager = nullptr;
    std::vector<int> gameLevelsNumber = {2, 3, 4, 5, 6};
    bool lowMemory = false;
    bool isFirstShowMenuAfterSplash = true;

    // The single instance; the first call makes the application-state object from its template.
    static GameManager* Instance();
    // The instance if one is alive, without making one.
    static GameManager* LiveInstance() { return instance.Get(); }

    Settings& SettingsInstance() { return settings; }
    bool LowMemory() const { return lowMemory; }
    bool InLevelsScenes() const;

    void LoadLevel();
    void LoadMainMenu();

    // A volume setting 0 to 1 as the mixer's decibels: 0 is silence (-80 dB), anything above it
    // runs from -15 dB up to 0 dB.
    static float VolumeToDecibels(float value);
    void DrumsVolumeChange();
    void EffectsVolumeChange();
    void MusicVolumeChange();

    // Registers the application-state template (the game controller, the chart player with its
    // audio source, the audio source pool).
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene);

    static inline engine::Ref<GameManager> instance;
    engine::Subscription sceneLoaded;
    engine::Subscription drumsVolume;
    engine::Subscription effectsVolume;
    engine::Subscription musicVolume;
};
