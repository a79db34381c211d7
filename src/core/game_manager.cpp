// GameManager: the application-state object, its template, the volume mapping and scene loading.
#include "src/core/game_manager.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/resources/templates.h"
#include "src/audio/audio_manager.h"
#include "src/audio/audio_source_pool.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/input/audio_center.h"
#include "src/input/native_player.h"

using engine::Log;

namespace {

// Sources in the ring of note sounds. A note takes its source one second before its hit time and
// the densest chart has 17 notes inside one second, so 32 never hands out a waiting source.
constexpr int NOTE_SOURCE_POOL_SIZE = 32;

}  // namespace

void GameManager::RegisterTemplate() {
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

GameManager* GameManager::Instance() {
    if (GameManager* live = instance.Get()) return live;
    engine::GameObject* root = engine::Templates::Instantiate(TEMPLATE);
    if (!root) {
        Log::Error(Log::Cat("the application-state template ", TEMPLATE, " couldn't be loaded"));
        return nullptr;
    }
    engine::DontDestroyOnLoad(root);
    instance = root->GetComponent<GameManager>();
    return instance.Get();
}

void GameManager::Awake() {
    instance = this;
    gameController = GetComponent<GameController>();
    midiPlayer = GetComponent<MidiPlayer>();
    audioSourcePool = GetComponent<AudioSourcePool>();
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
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

void GameManager::OnDestroy() { sceneLoaded.Reset(); }

bool GameManager::InLevelsScenes() const {
    const int index = engine::SceneManager::GetActiveScene().buildIndex;
    for (int level : gameLevelsNumber) {
        if (level == index) return true;
    }
    return false;
}

void GameManager::LoadLevel() {
    const std::string_view scene = Constants::ScenesNames::OfLevel(gameController->CurrentLvl());
    if (!scene.empty()) engine::SceneManager::LoadScene(scene);
}

void GameManager::LoadMainMenu() { engine::SceneManager::LoadScene(Constants::ScenesNames::MAIN_MENU); }

void GameManager::OnSceneLoaded(engine::Scene& scene) {
    // Back in the main menu: the next level loads its own chart.
    if (scene.buildIndex != MAIN_MENU_BUILD_INDEX) return;
    if (midiPlayer) midiPlayer->ResetPlayer();
    // Each level scene loads its samples again when it starts.
    if (auto* player = GetComponent<NativePlayer>()) player->UnLoadAllSounds();
}

float GameManager::VolumeToDecibels(float value) {
    if (std::fabs(value) < 1e-6f) return -80.0f;
    return 15.0f * value - 15.0f;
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
