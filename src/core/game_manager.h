// GameManager: the application-state object. Made from its template the first time anything asks
// for Instance and kept across every scene change, it carries the game controller, the chart
// player with the song's audio source, the native sample player and the ring of audio sources for
// note sounds. It loads the player's settings, save game and statistics from the preferences store
// when it is made and stores them on request, keeps the mixer's three volumes in line with the
// settings, picks the texture quality for the device, and loads scenes by level.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "src/core/application_state_view.h"
#include "src/persistence/player_game_state.h"
#include "src/persistence/save_game.h"
#include "src/persistence/settings.h"

namespace engine {
class Scene;
}
class AudioManager;
class AudioSourcePool;
class GameController;
class MidiPlayer;
class NativePlayer;

class GameManager : public engine::Component, public ApplicationStateView {
public:
    static constexpr const char* TEMPLATE = "Prefabs/GameManager";
    // Build index of the main menu; the five level scenes follow it.
    static constexpr int MAIN_MENU_BUILD_INDEX = 1;
    // Devices with less memory than this run with half-resolution textures.
    static constexpr long long LOW_MEMORY_MEGABYTES = 700;
    // Screens at most this wide need no full-resolution textures.
    static constexpr int HALF_RESOLUTION_MAX_WIDTH = 1200;

    Settings settings;
    SaveGame saveGame;
    PlayerGameState playerGameState;
    GameController* gameController = nullptr;
    MidiPlayer* midiPlayer = nullptr;
    NativePlayer* nativePlayer = nullptr;
    AudioSourcePool* audioSourcePool = nullptr;
    AudioManager* audioManager = nullptr;
    std::vector<int> gameLevelsNumber = {2, 3, 4, 5, 6};
    bool lowMemory = false;
    bool isFirstShowMenuAfterSplash = true;

    // The single instance; the first call makes the application-state object from its template.
    static GameManager* Instance();
    // Lets the parts below find the object through ApplicationStateView.
    static void InstallViewLookups();
    // The instance if one is alive, without making one.
    static GameManager* LiveInstance() { return instance.Get(); }
    // The Effects setting; effects stay on while no application-state object exists (a scene
    // built on its own).
    static bool EffectsOn() {
        GameManager* manager = LiveInstance();
        return !manager || manager->settings.GetBoolValue(SettingsValuesNames::Effects);
    }

    Settings& SettingsInstance() { return settings; }
    bool LowMemory() const override { return lowMemory; }
    // The records and the controller as the parts below see them (ApplicationStateView).
    Settings& SettingsRecord() override { return settings; }
    PlayerGameState& PlayerGameStateRecord() override { return playerGameState; }
    StagePlayView* Play() override;
    AudioSourcePool* NoteSourcePool() override { return audioSourcePool; }
    // Whether the active scene is one of the five level scenes.
    bool InLevelsScenes() const;

    // The scene of the controller's current level; nothing for a level outside 1 to 5.
    void LoadLevel();
    void LoadMainMenu();

    // Each stores its record under its key and flushes the store at once.
    void SaveSettings();
    void SaveGameProgress();
    void SavePlayerGameState();

    // A volume setting 0 to 1 as the mixer's decibels: 0 is silence (-80 dB), anything above it
    // runs from -15 dB up to 0 dB. A value outside 0 to 1 (a damaged record) is held to that range.
    static float VolumeToDecibels(float value);
    void DrumsVolumeChange();
    void EffectsVolumeChange();
    void MusicVolumeChange();

    // The device's memory in megabytes, or nothing when it cannot be told.
    static std::optional<long long> SystemMemoryMegabytes();
    // MemTotal of a /proc/meminfo text, in megabytes.
    static std::optional<long long> MemTotalMegabytes(std::string_view meminfo);
    static bool IsLowMemory(std::optional<long long> megabytes);
    static bool UseHalfResolutionTextures(int cameraPixelWidth, bool lowMemory);

    // Registers the application-state template (the game controller, the chart player with its
    // audio source, the audio source pool, the native sample player).
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Loads the records and takes the sibling components; once, whether Awake or Instance comes
    // first (a template made while a scene is being built wakes only when the scene is done).
    void Initialize();
    void LoadRecords();
    void ChooseTextureQuality();
    void OnSceneLoaded(engine::Scene& scene);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Ref<GameManager> instance;
    };
    static inline engine::Ref<GameManager>& instance = engine::Context<State>().instance;
    bool initialized = false;
    engine::Subscription sceneLoaded;
    engine::Subscription settingsChange;
    engine::Subscription drumsVolume;
    engine::Subscription effectsVolume;
    engine::Subscription musicVolume;
};
