// GarageTest: the real "Level1Garage" scene with the generated charts, songs and samples and the
// authored art, the desktop sponsor break as the advertising service (ticked every frame), the
// preferences store in the test's own folder, and stand-in scenes for the main menu and the next
// levels that only say they were built. Taps go through the pointer and gesture path at the
// object's place on screen; clicks can also be raised straight on a button.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/gesture_system.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/platform_services_subsystem.h"
#include "engine/platform/sponsor_break_ads.h"
#include "engine/render/camera.h"
#include "engine/resources/preferences.h"
#include "engine/resources/resources.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/core/independent_time.h"
#include "src/input/links_config.h"
#include "src/input/ui_base_button.h"
#include "src/scenes/level1_garage_scene.h"
#include "src/scenes/scene_registry.h"
#include "src/scoring/bonuses_controller.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/screens/counter_down_controller.h"
#include "src/screens/end_game_popup.h"
#include "src/screens/info_popup.h"
#include "src/stages/level1_controller.h"
#include "tests/src/scenes/scene_fixture.h"

class GarageTest : public SceneTest {
protected:
    using Ads = engine::platform::SponsorBreakAds;

    void SetUp() override {
        GameTest::SetUp();
        SetUpScenes(std::make_unique<engine::platform::PlatformServicesSubsystem>());
        UseAds(Ads::Availability::Off);
        BonusesController::ResetBonuses();
        IndependentTime::deltaTime = 0.0f;

        engine::SceneManager::ClearRegistry();
        Level1GarageScene::Register();
        for (std::string_view name :
             {Constants::ScenesNames::MAIN_MENU, Constants::ScenesNames::LEVEL_2, Constants::ScenesNames::LEVEL_3}) {
            const std::string scene(name);
            engine::SceneManager::Register(scene, -1, [this, scene](engine::Scene&) {
                engine::Camera::Create();
                built.push_back(scene);
            });
        }
    }
    // Whether tools/assetgen has written the charts, songs and samples into this build folder.
    static bool ContentBuilt() {
        return std::filesystem::exists(DRUMFALL_BINARY_DIR "/resources/Audio/E_Lvl1_NeonTerror.mid") &&
               std::filesystem::exists(DRUMFALL_BINARY_DIR "/resources/Audio/Music/Lvl1_NeonTerrorTrack.ogg");
    }

    // A fresh sponsor break service: Ready has a break from its first tick after this call.
    void UseAds(Ads::Availability availability) {
        auto service = std::make_unique<Ads>(availability);
        ads = service.get();
        engine::platform::PlatformServices::InstallAds(std::move(service));
    }

    // Opens the garage in `mode` at `difficulty` and runs the frame that builds and starts it.
    void OpenGarage(GameModes mode = GameModes::Career, LevelsDifficulty difficulty = LevelsDifficulty::NORMAL) {
        OpenLevel(1, mode, difficulty);
    }
    // The same for the scene of `level` (registered by the test).
    void OpenLevel(int level, GameModes mode = GameModes::Career,
                   LevelsDifficulty difficulty = LevelsDifficulty::NORMAL) {
        controller()->SetGameMode(mode);
        controller()->SetLevelDifficulty(difficulty);
        controller()->SetCurrentLvl(level);
        engine::SceneManager::LoadScene(std::string(Constants::ScenesNames::OfLevel(level)));
        driver.Step();
        driver.Step();
    }

    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }

    template <class T>
    static T* Find() {
        return engine::FindObjectOfType<T>();
    }
    ChooseStagePausePopup* chooser() const { return Find<ChooseStagePausePopup>(); }
    EndGamePopup* summary() const { return Find<EndGamePopup>(); }
    InfoPopup* info() const { return Find<InfoPopup>(); }
    Level1Controller* level() const { return Find<Level1Controller>(); }
    CounterDownController* countdown() const { return Find<CounterDownController>(); }
    MidiPlayer* player() { return manager()->midiPlayer; }
    double SongTime() { return player()->Source() ? player()->Source()->time() : 0.0; }

    // The object at `path` from a root of the scene (inactive ones too, unlike FindInScenes).
    static engine::GameObject* At(const std::string& path) {
        const size_t slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (const auto& object : engine::SceneManager::GetActiveScene().roots()) {
            if (object->name != root) continue;
            return slash == std::string::npos ? object.get() : object->Find(path.substr(slash + 1));
        }
        return nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* object = At(path);
        return object && object->activeInHierarchy();
    }

    // A press and release on the middle of the object at `path`, through the gestures.
    void Tap(const std::string& path) {
        engine::GameObject* object = At(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is hidden";
        const glm::vec2 at = engine::Camera::MainView().WorldToScreen(object->transform.position());
        driver.PointerDown(1, at.x, at.y);
        driver.Step();
        driver.PointerUp(1, at.x, at.y);
        driver.Step();
    }
    // The click of the button at `path`, as its release would raise it.
    void Click(const std::string& path) {
        engine::GameObject* object = At(path);
        ASSERT_NE(object, nullptr) << path;
        auto* button = object->GetComponent<UIBaseButton>();
        ASSERT_NE(button, nullptr) << path << " is no button";
        button->ButtonClick();
    }
    void Back() {
        driver.KeyDown(engine::Key::Escape);
        driver.Step();
        driver.KeyUp(engine::Key::Escape);
        driver.Step();
    }
    // Starts `stage` from the stage chooser and runs until its song plays.
    void StartStage(int stage) {
        Click("ChooseStagePausePopup/FullScreenPopup/ChooseStagePart/Stages/Stage" + std::to_string(stage));
        ASSERT_TRUE(driver.RunUntil([this] { return player()->IsPlaying(); }, 30));
    }
    // Runs until the end-of-stage popup is open, at most `seconds`.
    bool RunUntilSummary(double seconds) {
        return driver.RunUntil([this] { return summary()->IsActive(); }, static_cast<int64_t>(seconds * 60.0));
    }

    static constexpr const char* CHOOSE = "ChooseStagePausePopup/FullScreenPopup/ChooseStagePart";
    static constexpr const char* PAUSE_MENU = "ChooseStagePausePopup/FullScreenPopup/UnPausePart";
    static constexpr const char* SONGS = "ChooseStagePausePopup/FullScreenPopup/FreePlayPart";
    static constexpr const char* NORMAL = "EndGamePopup/FullScreenPopup/Normal";

    Ads* ads = nullptr;
    std::vector<std::string> built;
};
