// Every screen at every window shape the game supports: 4:3 (1024x768), 16:9 (1280x720 and
// 1920x1080), 21:9 (2560x1080) and a portrait window (720x1280, the 4:3 view between bars). On each
// screen LayoutChecker walks the buttons and labels and reports any outside the view or on top of
// another. With DRUMFALL_SCREENSHOT_DIR set each screen is also saved there as a PNG, named after
// the window size and the screen, to look at.
//
// Every level scene is walked too: its stage chooser, a stage in play, the pause popup and the
// summary.
//
// On every screen the keyboard walk follows: from each control the focus reaches, every arrow and
// Tab is tried, and together they must reach every control the top layer offers; a press of each
// (Enter lays a finger on the centre of its touch area) must land on that control. With the
// screenshots on, each screen is also saved with its focus ring showing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/hit_test.h"
#include "engine/platform/sponsor_break_ads.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "src/devices/devices_scene.h"
#include "src/devices/scripted_player.h"
#include "src/moreapps/more_apps_arc_horizontal_list.h"
#include "src/input/ui_settings_button.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/screens/end_game_popup.h"
#include "src/screens/exit_popup.h"
#include "src/screens/focus_navigator.h"
#include "src/screens/rate_us_popup.h"
#include "src/screens/settings_panel.h"
#include "tests/src/screens/main_menu_fixture.h"
#include "tests/support/layout_checker.h"

namespace {

struct WindowSize {
    int width;
    int height;
};

const WindowSize SIZES[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}, {720, 1280}};

std::string SizeName(const WindowSize& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

class LayoutTest : public MenuTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        UseTheGamesScenes();
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        if (const char* dir = std::getenv("DRUMFALL_SCREENSHOT_DIR")) StartScreenshots(dir);
    }
    void TearDown() override {
        render = nullptr;
        MenuTest::TearDown();
        engine::Screen::Reset();
    }

    void StartScreenshots(const char* dir) {
        shots = dir;
        std::filesystem::create_directories(shots);
        engine::Options options;
        options.DefineEngineOptions();
        auto system = std::make_unique<engine::RenderSystem>();
        if (!system->Init(options, true)) return;
        system->SetOffscreenSize(GetParam().width, GetParam().height);
        system->SetDrawing(false);
        render = system.get();
        engine::FrameLoop::AddSubsystem(std::move(system));
    }

    // Checks one screen: the given roots, or every root of the loaded scenes when none are given.
    void CheckScreen(const std::string& screen, std::vector<engine::GameObject*> roots = {}) {
        if (render) {
            render->SetDrawing(true);
            driver.Step();
            render->SetDrawing(false);
            render->SaveScreenshot(shots / (SizeName(GetParam()) + "_" + screen + ".png"));
        }
        if (roots.empty()) roots = AllRoots();
        std::erase(roots, nullptr);
        const std::vector<std::string> faults = LayoutChecker::Check(roots);
        const bool empty = LayoutChecker::Collect(roots).empty();
        std::string all = empty ? "\n  nothing to check (no such screen in this scene)" : "";
        for (const std::string& fault : faults) all += "\n  " + fault;
        EXPECT_FALSE(empty) << screen << ": nothing to check";
        EXPECT_TRUE(faults.empty()) << screen << " at " << SizeName(GetParam()) << ":" << all;
    }

    void PressKey(engine::Key key) {
        driver.KeyDown(key);
        driver.Step();
        driver.KeyUp(key);
        driver.Step();
    }

    // The keyboard walk of the screen on show (see the top of the file).
    void WalkFocus(const std::string& screen) {
        SCOPED_TRACE(screen + " at " + SizeName(GetParam()));
        FocusNavigator* navigator = FocusNavigator::Current();
        ASSERT_NE(navigator, nullptr);
        const std::vector<engine::Focusable*> offered = FocusNavigator::Candidates();
        ASSERT_FALSE(offered.empty()) << "no control takes the focus";
        PressKey(engine::Key::Tab);  // the first key only shows the ring
        ASSERT_NE(navigator->Focused(), nullptr);
        EXPECT_TRUE(navigator->RingShown());
        if (render) {
            render->SetDrawing(true);
            driver.Step();
            render->SetDrawing(false);
            render->SaveScreenshot(shots / (SizeName(GetParam()) + "_" + screen + "_focus.png"));
        }
        std::vector<engine::Focusable*> reached = {navigator->Focused()};
        for (size_t i = 0; i < reached.size(); ++i) {
            for (engine::Key key : {engine::Key::Up, engine::Key::Down, engine::Key::Left, engine::Key::Right,
                                    engine::Key::Tab}) {
                navigator->Focus(reached[i]);
                PressKey(key);
                engine::Focusable* next = navigator->Focused();
                if (next && std::find(reached.begin(), reached.end(), next) == reached.end()) reached.push_back(next);
            }
        }
        for (engine::Focusable* control : offered) {
            const std::string name = control->FocusObject()->name;
            EXPECT_NE(std::find(reached.begin(), reached.end(), control), reached.end()) << name << " is never reached";
            if (!dynamic_cast<UIButtonClick*>(control)) continue;  // sliders and the carousel take no finger
            const glm::vec2 at = engine::Camera::MainView().WorldToScreen(control->FocusBounds().center);
            const engine::GameObject* hit = engine::HitTest::AtScreen(at).target.Get();
            EXPECT_EQ(hit, control->FocusObject()) << "a press of " << name << " lands on " << (hit ? hit->name : "nothing");
        }
    }

    static std::vector<engine::GameObject*> AllRoots() {
        std::vector<engine::GameObject*> roots;
        const engine::Scene& scene = engine::SceneManager::GetActiveScene();
        for (const auto& root : scene.roots()) roots.push_back(root.get());
        return roots;
    }
    template <class T>
    static engine::GameObject* RootOf() {
        T* component = engine::FindObjectOfType<T>();
        return component ? component->gameObject() : nullptr;
    }

    void OpenMenuAfterIntro() {
        OpenMenuAgain();
        FinishIntro();
        // The rate-us popup may open after the intro; the player closes it.
        auto rateShown = [] {
            auto* rate = engine::FindObjectOfType<RateUsPopup>();
            return rate && rate->IsActive();
        };
        if (driver.RunUntil(rateShown, 60)) {
            driver.RunSeconds(0.5);
            Tap("RateUsPopup/FullScreenPopup/Back/Canvas/RateCloseButton");
            driver.RunSeconds(0.5);
        }
        ASSERT_FALSE(rateShown());
    }

    engine::RenderSystem* render = nullptr;
    std::filesystem::path shots;
};

TEST_P(LayoutTest, SplashMenuPopupsSettingsAndAboutFitTheWindow) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    Open(SplashScene::NAME);
    driver.RunSeconds(0.1);  // before it hands over: the advertising service is off, so that is soon
    ASSERT_EQ(ActiveScene(), SplashScene::NAME);
    CheckScreen("splash");

    OpenMenuAfterIntro();
    CheckScreen("menu");
    WalkFocus("menu");
    OpenMenuAfterIntro();
    TapMenu("MainMenu/CareerButton");
    driver.RunSeconds(0.5);
    CheckScreen("menu_difficulty");
    WalkFocus("menu_difficulty");
    TapMenu("Difficulty/NormalButton");
    driver.RunSeconds(0.5);
    CheckScreen("menu_levels");
    WalkFocus("menu_levels");

    OpenMenuAfterIntro();
    Tap("UISettingsButton");
    driver.RunSeconds(1.0);
    ASSERT_TRUE(engine::FindObjectOfType<SettingsPanel>()->IsActive());
    CheckScreen("settings", {RootOf<SettingsPanel>()});
    WalkFocus("settings");

    OpenMenuAfterIntro();
    Back();
    driver.RunSeconds(1.0);
    ASSERT_TRUE(engine::FindObjectOfType<ExitPopup>()->IsActive());
    CheckScreen("exit_popup", {RootOf<ExitPopup>()});
    WalkFocus("exit_popup");

    OpenMenuAfterIntro();
    engine::FindObjectOfType<RateUsPopup>()->Show();  // as after the intro of a later visit
    driver.RunSeconds(1.0);
    ASSERT_TRUE(engine::FindObjectOfType<RateUsPopup>()->IsActive());
    CheckScreen("rate_us_popup", {RootOf<RateUsPopup>()});
    WalkFocus("rate_us_popup");

    Open(AboutUsScene::NAME);
    driver.RunSeconds(1.0);
    CheckScreen("about");
    WalkFocus("about");
}

TEST_P(LayoutTest, EveryLevelsStageChooserPlayPauseAndSummaryFitTheWindow) {
    if (!SoundsBuilt() || !std::filesystem::exists(DRUMFALL_BINARY_DIR "/resources/Audio/E_Lvl1_NeonTerror.mid")) {
        GTEST_SKIP() << "needs the generated charts, songs and sounds";
    }
    for (int level = 1; level <= Constants::GameModel::LEVEL_COUNT; ++level) {
        const std::string prefix = "level" + std::to_string(level) + "_";
        controller()->SetGameMode(GameModes::Career);
        controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
        controller()->SetCurrentLvl(level);
        Open(std::string(Constants::ScenesNames::OfLevel(level)).c_str());
        driver.RunSeconds(1.0);
        CheckScreen(prefix + "stage_chooser", {RootOf<ChooseStagePausePopup>()});
        WalkFocus(prefix + "stage_chooser");

        ScriptedPlayer::Create(ScriptedPlayer::Mode::Idle);
        Tap("Stage1");
        driver.RunSeconds(4.0);
        CheckScreen(prefix + "stage_in_play");
        EXPECT_TRUE(FocusNavigator::Candidates().empty()) << "the keys of a stage in play are the pads'";
        Back();
        driver.RunSeconds(1.0);
        CheckScreen(prefix + "pause", {RootOf<ChooseStagePausePopup>()});
        WalkFocus(prefix + "pause");
        Back();
        // The countdown, then play on until the fifth miss opens the summary.
        const bool summary = driver.RunUntil(
            [] {
                auto* popup = engine::FindObjectOfType<EndGamePopup>();
                return popup && popup->IsActive();
            },
            60 * 120);
        ASSERT_TRUE(summary) << prefix;
        driver.RunSeconds(1.0);
        CheckScreen(prefix + "summary", {RootOf<EndGamePopup>()});
        WalkFocus(prefix + "summary");
    }
}

// The scores and more-apps scenes, once they are registered: each opened as the menu opens it and
// walked as a whole a moment later.
TEST_P(LayoutTest, TheScoresAndMoreAppsScenesFitTheWindowOnceTheyExist) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    const std::pair<std::string_view, const char*> scenes[] = {
        {Constants::ScenesNames::SCORES, "scores"},
        {Constants::ScenesNames::MOREAPPS, "more_apps"},
        {DevicesScene::NAME, "devices"},
    };
    for (const auto& [scene, screen] : scenes) {
        if (!engine::SceneManager::Exists(scene)) continue;
        Open(std::string(scene).c_str());
        driver.RunSeconds(1.5);
        // The carousel's side items run past the edges of the view by design; the one in the
        // middle is held to the check with the rest of the screen.
        std::vector<engine::GameObject*> sides;
        auto* carousel = engine::FindObjectOfType<MoreAppsArcHorizontalList>();
        if (engine::GameObject* row = carousel ? carousel->gameObject()->Find("Container") : nullptr) {
            for (const auto& item : row->children()) {
                engine::GameObject* object = item.get();
                if (object != carousel->CentreItem() && object->activeSelf()) sides.push_back(object);
            }
        }
        for (engine::GameObject* item : sides) item->SetActive(false);
        CheckScreen(screen);
        for (engine::GameObject* item : sides) item->SetActive(true);
        WalkFocus(screen);
    }
}

// The checker itself: without the camera's rule that keeps the designed width, a 4:3 window cuts
// the menu's sides off, and the checker says so.
class LayoutCheckerTest : public LayoutTest {};

TEST_P(LayoutCheckerTest, ReportsTheMenuCutOffWhenTheViewKeepsNoDesignedWidth) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    const engine::ViewShape shape = engine::Camera::shape;
    engine::Camera::shape = {0.0f, 0.0f};
    OpenMenuAfterIntro();
    const std::vector<std::string> faults = LayoutChecker::Check(AllRoots());
    engine::Camera::shape = shape;
    std::string all;
    for (const std::string& fault : faults) all += fault + "\n";
    EXPECT_NE(all.find("label 'QUICK PLAY' lies outside the view"), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(EveryWindowShape, LayoutTest, ::testing::ValuesIn(SIZES),
                         [](const ::testing::TestParamInfo<WindowSize>& info) { return SizeName(info.param); });
INSTANTIATE_TEST_SUITE_P(FourToThree, LayoutCheckerTest, ::testing::Values(WindowSize{1024, 768}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) { return SizeName(info.param); });

}  // namespace
