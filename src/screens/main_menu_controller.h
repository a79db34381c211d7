// MainMenuController: runs the main menu scene. An intro animation plays while nothing can be
// touched; then the menu shows one of its three parts (main, difficulty, levels), answers the
// clicks of its buttons, loads the level, scores, more-apps and about scenes, opens our two store
// links, and walks back through the parts with the back key until it asks whether to quit. It
// also plays the menu music (not on the first visit after the splash, whose jingle still rings)
// and fades it in and out when the menu music setting changes or a level is chosen.
//
// Objects it relies on (found when it is created):
//   "Menu/Canvas/MainMenu", "Menu/Canvas/Levels", "Menu/Canvas/Difficulty"   the three parts
//   its own Animation (the intro), "Play", "Crowd", "Smoke" (their Animations)
//   the ExitPopup and RateUsPopup of the scene, the MainMenuShowsManager on its own object,
//   "ScreenFader" under the main camera, and the main camera's AudioSource (the menu music).
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/input/layer.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/animation.h"
#include "src/core/game_controller.h"
#include "src/screens/exit_popup.h"
#include "src/screens/main_menu_shows_manager.h"
#include "src/screens/rate_us_popup.h"
#include "src/screens/screen_fader.h"

class UIBaseButton;
struct EventArgs;

enum class MenuParts { MainMenu = 0, Levels = 1, Difficulty = 2 };

class MainMenuController : public engine::Component {
public:
    // The screen as a layer: the back key reaches it when nothing is open over it.
    engine::Layer layer;
    // Added to the intro's length before the menu can be touched.
    static constexpr float INTRO_EXTRA_DELAY = 0.12f;
    // The fader's time to black, and the wait before the level scene is asked for.
    static constexpr float FADER_SPEED = 0.2f;
    static constexpr float LEVEL_LOAD_DELAY = 0.4f;
    // Our other app's store page in config/links.xml (our own page: RateUsPopup::RATE_US_LINK_NAME).
    static constexpr const char* EXTERNAL_AD_LINK_NAME = "EXTERNAL_AD_LINK";

    engine::Ref<engine::GameObject> mainPart;
    engine::Ref<engine::GameObject> levelsPart;
    engine::Ref<engine::GameObject> difficultyPart;
    engine::Ref<engine::Animation> mainAnimation;
    engine::Ref<engine::Animation> playAnimation;
    engine::Ref<engine::Animation> crowdAnimation;
    engine::Ref<engine::Animation> smokeAnimation;
    engine::Ref<ExitPopup> exitPopup;
    engine::Ref<RateUsPopup> rateUsPopup;
    engine::Ref<MainMenuShowsManager> mainMenuShowsManager;
    engine::Ref<ScreenFader> screenFader;
    engine::Ref<engine::AudioSource> audioSource;
    bool isStartLoadNextLevel = false;

    // Shows one part and hides the two others.
    void ShowPart(MenuParts part);
    // Sets the game mode and shows the part that follows it.
    void SetMode(GameModes mode);
    // Sets the difficulty and shows the levels part.
    void ChooseDifficulty(LevelsDifficulty diff);
    // Fades the screen and loads the level's scene; only the first request counts.
    void PlayLevel(int lvl);
    // One step back: levels to difficulty (career) or main (free play), difficulty to main, and
    // on the main part the rate popup closes, or the quit popup toggles.
    void MenuBack();
    void BackAction() { MenuBack(); }
    // Switches every box touch area of the visible menu on or off.
    void SetColliders(bool enabled);
    // Starts the menu music (see the banner for the first visit).
    void InitMusic();

    // The part on show.
    MenuParts CurrentPart() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);
    void OnMenuMusicChange();
    void LoadScene(std::string_view scene);
    engine::AudioSource* MenuMusic();
    engine::Routine Intro();
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    engine::Routine LoadLevelLater();

    engine::RoutineHandle fadeIn;
    engine::RoutineHandle fadeOut;
    engine::Subscription clicks;
    engine::Subscription menuMusicChange;
};
