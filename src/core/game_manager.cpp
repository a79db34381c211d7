// GameManager: the application-state object, its template, the three stored records, the volume
// mapping, the texture quality and scene loading.
#include "src/core/game_manager.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/resources/templates.h"
#include "src/audio/audio_manager.h"
#include "src/audio/audio_source_pool.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/input/audio_center.h"
#include "src/input/native_player.h"
#include "src/persistence/serialization_extensions.h"

using engine::Log;

namespace {

// Sources in the ring of note sounds. A note takes its source one second before its hit time and
// the densest chart has 17 notes inside one second, so 32 never hands out a waiting source.
constexpr int NOTE_SOURCE_POOL_SIZE = 32;

// A setting this close to 0 is the slider at its end: silence, not -15 dB.
constexpr float SILENT_SETTING = 1e-6f;
constexpr float SILENT_DECIBELS = -80.0f;

}  // namespace

void GameManager::RegisterTemplate() {
    InstallViewLookups();
    engine::Templates::Register(TEMPLATE, [](engine::GameObject& root) {
        root.AddComponent<GameManager>();
        auto* controller = root.AddComponent<GameController>();
        controller->buttonClickSound = engine::AudioClip::Load("Resources/Sounds/ButtonClick");
        for (const char* boo : {"Resources/Sounds/Boo1", "Resources/Sounds/Boo2", "Resources/Sounds/Boo3"}) {
            if (auto clip = engine::AudioClip::Load(boo)) controller->booSounds.push_back(std::move(clip));
        }
        root.AddComponent<engine::AudioSource>();
        root.AddComponent<MidiPlayer>();
        root.AddComponent<AudioSourcePool>()->initPoolSize = NOTE_SOURCE_POOL_SIZE;
        // The low-latency sample players, before anything loads a sample.
        root.AddComponent<AudioCenter>();
        root.AddComponent<NativePlayer>();
    });
}

void GameManager::InstallViewLookups() {
    ApplicationStateView::InstallLookups([]() -> ApplicationStateView* { return Instance(); },
                                         []() -> ApplicationStateView* { return LiveInstance(); });
}

StagePlayView* GameManager::Play() { return gameController; }

GameManager* GameManager::Instance() {
    if (GameManager* live = instance.Get()) return live;
    engine::GameObject* root = engine::Templates::Instantiate(TEMPLATE);
    GameManager* made = root ? root->GetComponent<GameManager>() : nullptr;
    if (!made) {
        Log::Error(Log::Cat("the application-state template ", TEMPLATE, " couldn't be loaded"));
        return nullptr;
    }
    engine::DontDestroyOnLoad(root);
    // Made inside a scene build, the object wakes only when the build is done; its callers need
    // the records and the controller now.
    made->Initialize();
    return made;
}

// ---------------------------------------------------------------------------------------------
// Creation and lifetime
// ---------------------------------------------------------------------------------------------

void GameManager::Awake() { Initialize(); }

void GameManager::Initialize() {
    if (initialized) return;
    initialized = true;
    instance = this;
    InstallViewLookups();
    LoadRecords();
    ChooseTextureQuality();
    gameController = GetComponent<GameController>();
    midiPlayer = GetComponent<MidiPlayer>();
    nativePlayer = GetComponent<NativePlayer>();
    audioSourcePool = GetComponent<AudioSourcePool>();
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
}

void GameManager::LoadRecords() {
    // A record that is missing or cannot be used leaves a warning (and, when unusable, its text
    // kept under key + ".broken"); a fresh record takes its place, written at its first save.
    if (auto loaded = SerializationExtensions::LoadFromPreferences<Settings>(Settings::KEY)) {
        settings = std::move(*loaded);
    }
    settingsChange = Settings::OnSettingsChange.Subscribe([this] { SaveSettings(); });
    if (auto loaded = SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY)) {
        saveGame = std::move(*loaded);
    }
    if (auto loaded = SerializationExtensions::LoadFromPreferences<PlayerGameState>(PlayerGameState::KEY)) {
        playerGameState = std::move(*loaded);
    }
}

void GameManager::OnEnable() {
    audioManager = AudioManager::Instance();
    drumsVolume = Settings::OnDrumsVolumeChange.Subscribe([this] { DrumsVolumeChange(); });
    effectsVolume = Settings::OnEffectsVolumeChange.Subscribe([this] { EffectsVolumeChange(); });
    musicVolume = Settings::OnAudioVolumeChange.Subscribe([this] { MusicVolumeChange(); });
}

void GameManager::Start() {
    DrumsVolumeChange();
    EffectsVolumeChange();
    MusicVolumeChange();
}

void GameManager::OnDisable() {
    drumsVolume.Reset();
    effectsVolume.Reset();
    musicVolume.Reset();
}

void GameManager::OnDestroy() {
    sceneLoaded.Reset();
    settingsChange.Reset();
}

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

void GameManager::SaveSettings() { SerializationExtensions::SaveToPreferences(settings, Settings::KEY); }

void GameManager::SaveGameProgress() { SerializationExtensions::SaveToPreferences(saveGame, SaveGame::KEY); }

void GameManager::SavePlayerGameState() {
    SerializationExtensions::SaveToPreferences(playerGameState, PlayerGameState::KEY);
}

// ---------------------------------------------------------------------------------------------
// Texture quality
// ---------------------------------------------------------------------------------------------

std::optional<long long> GameManager::MemTotalMegabytes(std::string_view meminfo) {
    std::istringstream lines{std::string(meminfo)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with("MemTotal:")) continue;
        const size_t digits = line.find_first_of("0123456789");
        if (digits == std::string::npos) return std::nullopt;
        long long kilobytes = 0;
        const auto [end, error] = std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
        if (error != std::errc()) return std::nullopt;
        // The kernel counts in kibibytes and says so; any other unit is not a MemTotal we know.
        const std::string_view unit = std::string_view(end, line.data() + line.size());
        if (unit.find("kB") == std::string_view::npos) return std::nullopt;
        return kilobytes / 1024;
    }
    return std::nullopt;
}

std::optional<long long> GameManager::SystemMemoryMegabytes() {
    if (std::ifstream file{"/proc/meminfo"}) {
        std::stringstream text;
        text << file.rdbuf();
        if (auto megabytes = MemTotalMegabytes(text.str())) return megabytes;
    }
    const int megabytes = SDL_GetSystemRAM();
    if (megabytes > 0) return megabytes;
    return std::nullopt;
}

bool GameManager::IsLowMemory(std::optional<long long> megabytes) {
    // A device whose memory cannot be told runs at full quality.
    return megabytes && *megabytes < LOW_MEMORY_MEGABYTES;
}

bool GameManager::UseHalfResolutionTextures(int cameraPixelWidth, bool lowMemory) {
    return lowMemory || cameraPixelWidth <= HALF_RESOLUTION_MAX_WIDTH;
}

void GameManager::ChooseTextureQuality() {
    const std::optional<long long> memory = SystemMemoryMegabytes();
    if (!memory) Log::Warning("GameManager: the device's memory cannot be told; textures at full resolution");
    lowMemory = IsLowMemory(memory);
    const int width = engine::Camera::MainView().pixelWidth;
    const bool half = UseHalfResolutionTextures(width, lowMemory);
    engine::RenderSystem::SetHalfResolutionTextures(half);
    Log::Debug(Log::Cat("memory: ", memory.value_or(-1), " MB, lowMemory: ", lowMemory ? "true" : "false",
                       ", camera width: ", width, " px, textures: ", half ? "half" : "full", " resolution"));
}

// ---------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------

bool GameManager::InLevelsScenes() const {
    const int index = engine::SceneManager::GetActiveScene().buildIndex;
    return std::find(gameLevelsNumber.begin(), gameLevelsNumber.end(), index) != gameLevelsNumber.end();
}

void GameManager::LoadLevel() {
    if (!gameController) return;
    const int level = gameController->CurrentLvl();
    const std::string_view scene = Constants::ScenesNames::OfLevel(level);
    if (scene.empty()) {
        Log::Warning(Log::Cat("LoadLevel: there is no level ", level, "; nothing loaded"));
        return;
    }
    engine::SceneManager::LoadScene(scene);
}

void GameManager::LoadMainMenu() { engine::SceneManager::LoadScene(Constants::ScenesNames::MAIN_MENU); }

void GameManager::OnSceneLoaded(engine::Scene& scene) {
    // Back in the main menu: the next level loads its own samples and its own chart.
    if (scene.buildIndex != MAIN_MENU_BUILD_INDEX) return;
    if (nativePlayer) nativePlayer->UnLoadAllSounds();
    if (midiPlayer) midiPlayer->ResetPlayer();
}

// ---------------------------------------------------------------------------------------------
// Volumes
// ---------------------------------------------------------------------------------------------

float GameManager::VolumeToDecibels(float value) {
    // Also catches a negative or NaN value: silence is the safe reading of nonsense.
    if (!(value > SILENT_SETTING)) return SILENT_DECIBELS;
    return 15.0f * std::min(value, 1.0f) - 15.0f;
}

void GameManager::DrumsVolumeChange() {
    if (!audioManager) return;
    audioManager->AudioMixerSetParameter(AudioManager::AudioMixerParameters::DrumsVolume,
                                         VolumeToDecibels(settings.GetFloatValue(SettingsValuesNames::DrumsVolume)));
}

void GameManager::EffectsVolumeChange() {
    if (!audioManager) return;
    audioManager->AudioMixerSetParameter(AudioManager::AudioMixerParameters::EffectVolume,
                                         VolumeToDecibels(settings.GetFloatValue(SettingsValuesNames::EffectsVolume)));
}

void GameManager::MusicVolumeChange() {
    if (!audioManager) return;
    audioManager->AudioMixerSetParameter(AudioManager::AudioMixerParameters::MusicVolume,
                                         VolumeToDecibels(settings.GetFloatValue(SettingsValuesNames::AudioVolume)));
}
