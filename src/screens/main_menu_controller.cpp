// MainMenuController: parts, clicks, level loading, the back key and the menu music.
#include "src/screens/main_menu_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/input.h"
#include "engine/platform/link_service.h"
#include "engine/render/camera.h"
#include "src/audio/audio_manager.h"
#include "src/core/constants.h"
#include "src/core/game_manager.h"
#include "src/input/current_save_game.h"
#include "src/input/links_config.h"
#include "src/input/ui_base_button.h"
#include "src/input/ui_level_button.h"
#include "src/persistence/settings.h"
#include "src/screens/focus_navigator.h"

using engine::Log;
using Action = GUIModel::GuiActions;
using Scenes = Constants::ScenesNames;

namespace {

engine::GameObject* Required(engine::GameObject& root, const char* path) {
    engine::GameObject* object = root.Find(path);
    if (!object) Log::Error(Log::Cat("main menu '", root.name, "' has no \"", path, "\""));
    return object;
}

engine::Animation* AnimationAt(engine::GameObject& root, const char* path) {
    engine::GameObject* object = Required(root, path);
    return object ? object->GetComponent<engine::Animation>() : nullptr;
}

bool MenuMusicOn() {
    Settings* settings = Settings::Instance();
    return settings && settings->GetBoolValue(SettingsValuesNames::MenuMusic);
}

}  // namespace

// --- creation and lifecycle ---------------------------------------------------------------------

void MainMenuController::Awake() {
    // Every visit of the menu starts in career mode.
    if (GameController* controller = GameController::Instance()) controller->SetGameMode(GameModes::Career);

    engine::GameObject& root = *gameObject();
    mainPart = Required(root, "Menu/Canvas/MainMenu");
    levelsPart = Required(root, "Menu/Canvas/Levels");
    difficultyPart = Required(root, "Menu/Canvas/Difficulty");
    mainAnimation = GetComponent<engine::Animation>();
    playAnimation = AnimationAt(root, "Play");
    crowdAnimation = AnimationAt(root, "Crowd");
    smokeAnimation = AnimationAt(root, "Smoke");
    exitPopup = engine::FindObjectOfType<ExitPopup>();
    rateUsPopup = engine::FindObjectOfType<RateUsPopup>();
    mainMenuShowsManager = GetComponent<MainMenuShowsManager>();
    if (engine::Camera* camera = engine::Camera::main()) {
        if (engine::GameObject* fader = camera->gameObject()->Find("ScreenFader")) {
            screenFader = fader->GetComponent<ScreenFader>();
        }
    }
    if (!screenFader) Log::Error("main menu: no ScreenFader under the main camera");
    if (!exitPopup || !rateUsPopup) Log::Error("main menu: the quit or the rate popup is missing");
    // A record never read yet resets itself on its first read and announces its defaults; read it
    // before listening, so that announcement does not count as the player switching the music on.
    MenuMusicOn();
}

void MainMenuController::OnEnable() {
    layer.Open(gameObject(), engine::LayerKind::Screen);
    FocusNavigator::Ensure();
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
    menuMusicChange = Settings::OnMenuMusicChange.Subscribe([this] { OnMenuMusicChange(); });
}

void MainMenuController::OnDisable() {
    layer.Close();
    clicks.Reset();
    menuMusicChange.Reset();
}

void MainMenuController::Start() {
    ShowPart(MenuParts::MainMenu);
    StartRoutine(Intro());
    SetColliders(false);
    InitMusic();
}

void MainMenuController::Update() {
    if (layer.BackPressed()) MenuBack();
}

engine::Routine MainMenuController::Intro() {
    const float introLength = mainAnimation ? mainAnimation->ClipLength() : 0.0f;
    co_await engine::Seconds{introLength + INTRO_EXTRA_DELAY};
    if (MainMenuShowsManager* shows = mainMenuShowsManager.Get()) shows->ShowSomething();
    SetColliders(true);
    if (engine::Animation* crowd = crowdAnimation.Get()) crowd->Play();
    if (engine::Animation* smoke = smokeAnimation.Get()) smoke->Play();
}

// --- parts --------------------------------------------------------------------------------------

void MainMenuController::ShowPart(MenuParts part) {
    for (engine::GameObject* each : {mainPart.Get(), levelsPart.Get(), difficultyPart.Get()}) {
        if (each) each->SetActive(false);
    }
    engine::GameObject* shown = part == MenuParts::Levels       ? levelsPart.Get()
                                : part == MenuParts::Difficulty ? difficultyPart.Get()
                                                                : mainPart.Get();
    if (shown) shown->SetActive(true);
    if (part == MenuParts::Levels) {
        if (engine::Animation* play = playAnimation.Get(); play && play->IsPlaying()) play->Stop();
    }
}

MenuParts MainMenuController::CurrentPart() const {
    if (levelsPart && levelsPart->activeSelf()) return MenuParts::Levels;
    if (difficultyPart && difficultyPart->activeSelf()) return MenuParts::Difficulty;
    return MenuParts::MainMenu;
}

void MainMenuController::SetMode(GameModes mode) {
    if (GameController* controller = GameController::Instance()) controller->SetGameMode(mode);
    // Free play has no difficulty choice.
    ShowPart(mode == GameModes::FreePlay ? MenuParts::Levels : MenuParts::Difficulty);
}

void MainMenuController::ChooseDifficulty(LevelsDifficulty diff) {
    if (GameController* controller = GameController::Instance()) controller->SetLevelDifficulty(diff);
    ShowPart(MenuParts::Levels);
}

void MainMenuController::MenuBack() {
    switch (CurrentPart()) {
        case MenuParts::Levels: {
            GameController* controller = GameController::Instance();
            const bool freePlay = controller && controller->GameMode() == GameModes::FreePlay;
            ShowPart(freePlay ? MenuParts::MainMenu : MenuParts::Difficulty);
            return;
        }
        case MenuParts::Difficulty: ShowPart(MenuParts::MainMenu); return;
        case MenuParts::MainMenu: break;
    }
    if (RateUsPopup* rate = rateUsPopup.Get(); rate && rate->IsActive()) {
        rate->Hide();
    } else if (ExitPopup* exit = exitPopup.Get()) {
        if (exit->IsActive()) {
            exit->Hide();
        } else {
            exit->Show();
        }
    }
}

void MainMenuController::SetColliders(bool enabled) {
    // Only the areas of what is on show: a locked level button keeps its area off, and the
    // hidden parts need no switching.
    for (engine::BoxCollider2D* area : gameObject()->GetComponentsInChildren<engine::BoxCollider2D>()) {
        area->SetEnabled(enabled);
    }
}

// --- clicks -------------------------------------------------------------------------------------

void MainMenuController::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::Career: SetMode(GameModes::Career); break;
        case Action::FreePlay: SetMode(GameModes::FreePlay); break;
        case Action::Normal: ChooseDifficulty(LevelsDifficulty::NORMAL); break;
        case Action::Hard: ChooseDifficulty(LevelsDifficulty::HARD); break;
        case Action::Level:
            if (auto* level = dynamic_cast<UILevelButton*>(sender)) {
                PlayLevel(level->levelNumber);
            } else {
                Log::Error("main menu: a Level click from a button that is not a level button");
            }
            break;
        case Action::Play: {
            SaveGame* save = CurrentSaveGame();
            // Level 1 is always open, so it is the safe answer when no save game can be read.
            PlayLevel(save ? save->GetLastUnlockedLevel() : 1);
            break;
        }
        case Action::MenuBack: MenuBack(); break;
        case Action::Scores: LoadScene(Scenes::SCORES); break;
        case Action::MoreApps: LoadScene(Scenes::MOREAPPS); break;
        case Action::AboutUs: LoadScene(Scenes::ABOUT_US); break;
        case Action::RateUsFromMenu:
            engine::platform::LinkService::Open(LinksConfig::Get(RateUsPopup::RATE_US_LINK_NAME));
            break;
        case Action::ExternalAd:
            Log::Info("ExternalAd");
            engine::platform::LinkService::Open(LinksConfig::Get(EXTERNAL_AD_LINK_NAME));
            break;
        default: break;
    }
    if (GameController* controller = GameController::Instance()) controller->PlayButtonSound();
}

void MainMenuController::LoadScene(std::string_view scene) {
    // Once a level is on its way the menu is leaving: another scene asked for during the fade
    // would replace the level the player chose.
    if (isStartLoadNextLevel) return;
    engine::SceneManager::LoadScene(scene);
}

// --- levels -------------------------------------------------------------------------------------

void MainMenuController::PlayLevel(int lvl) {
    if (isStartLoadNextLevel) return;
    const std::string_view scene = Scenes::OfLevel(lvl);
    if (scene.empty() || !engine::SceneManager::Exists(scene)) {
        // Nothing changes: no fade, no silence, the menu stays usable.
        Log::Error(Log::Cat("main menu: level ", lvl, " has no scene to load"));
        return;
    }
    isStartLoadNextLevel = true;
    if (ScreenFader* fader = screenFader.Get()) {
        fader->gameObject()->SetActive(true);
        fader->Show(FADER_SPEED);
    }
    if (engine::AudioSource* music = MenuMusic(); music && music->isPlaying()) {
        StopRoutine(fadeIn);
        StopRoutine(fadeOut);
        fadeOut = StartRoutine(FadeOut());
    }
    if (GameController* controller = GameController::Instance()) controller->SetCurrentLvl(lvl);
    StartRoutine(LoadLevelLater());
}

engine::Routine MainMenuController::LoadLevelLater() {
    co_await engine::Seconds{LEVEL_LOAD_DELAY};
    if (GameManager* manager = GameManager::Instance()) manager->LoadLevel();
}

// --- music --------------------------------------------------------------------------------------

engine::AudioSource* MainMenuController::MenuMusic() {
    if (!audioSource) {
        if (engine::Camera* camera = engine::Camera::main()) audioSource = camera->GetComponent<engine::AudioSource>();
    }
    return audioSource.Get();
}

void MainMenuController::InitMusic() {
    engine::AudioSource* music = MenuMusic();
    if (!music) {
        Log::Warning("main menu: the main camera has no audio source; no menu music");
        return;
    }
    music->mute = false;
    music->loop = true;
    GameManager* manager = GameManager::Instance();
    const bool firstVisit = manager && manager->isFirstShowMenuAfterSplash;
    if (firstVisit || !MenuMusicOn()) {
        if (manager) manager->isFirstShowMenuAfterSplash = false;
    } else {
        music->Play();
    }
    fadeIn = StartRoutine(FadeIn());
}

void MainMenuController::OnMenuMusicChange() {
    // The splash jingle gives way to whatever the player chose.
    if (AudioManager* audio = AudioManager::Instance()) {
        if (engine::AudioSource* splash = audio->GetAudioSource(AudioSourceNames::Music)) splash->Stop();
    }
    engine::AudioSource* music = MenuMusic();
    if (!music) return;
    if (MenuMusicOn()) {
        if (!music->isPlaying()) music->Play();
        StopRoutine(fadeOut);
        StopRoutine(fadeIn);
        fadeIn = StartRoutine(FadeIn());
    } else {
        StopRoutine(fadeIn);
        StopRoutine(fadeOut);
        fadeOut = StartRoutine(FadeOut());
    }
}

engine::Routine MainMenuController::FadeIn() {
    engine::AudioSource* music = MenuMusic();
    if (!music) co_return;
    float t = music->volume;
    while (t < 1.0f) {
        t += engine::Time::deltaTime;
        if (!(music = MenuMusic())) co_return;
        music->volume = std::min(t, 1.0f);
        co_await engine::NextFrame{};
    }
    if ((music = MenuMusic())) music->volume = 1.0f;
}

engine::Routine MainMenuController::FadeOut() {
    float t = 1.0f;
    while (t > 0.0f) {
        t -= engine::Time::deltaTime;
        engine::AudioSource* music = MenuMusic();
        if (!music) co_return;
        music->volume = std::max(t, 0.0f);
        co_await engine::NextFrame{};
    }
}
