// The back key closes the top layer only: a table of the screens and of what can be open over
// them. Each case opens one layer, checks that the keyboard focus stays inside it, presses back
// once and checks that the layer closed and everything under it is as it was (the same scene, the
// layer under it still open).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/local_profile_services.h"
#include "engine/platform/platform_overlay.h"
#include "engine/platform/sponsor_break_ads.h"
#include "engine/input/layer.h"
#include "engine/input/layer_stack.h"
#include "src/input/ui_base_button.h"
#include "src/practice/practice_panel.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/screens/exit_popup.h"
#include "src/screens/focus_navigator.h"
#include "src/screens/info_popup.h"
#include "src/screens/rate_us_popup.h"
#include "src/screens/settings_panel.h"
#include "src/scenes/more_apps_scene.h"
#include "src/scenes/scores_scene.h"
#include "tests/src/screens/main_menu_fixture.h"

namespace {

using engine::FindObjectOfType;

class BackKeyLayersTest : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        UseTheGamesScenes();
    }
    static bool ContentBuilt() {
        return SoundsBuilt() && std::filesystem::exists(DRUMFALL_BINARY_DIR "/resources/Audio/E_Lvl1_NeonTerror.mid");
    }

    void OpenMenu() {
        OpenMenuAgain();
        FinishIntro();
        if (auto* rate = FindObjectOfType<RateUsPopup>(); rate && rate->IsActive()) {
            rate->Hide();
            driver.RunSeconds(0.3);
        }
    }
    void OpenScene(const char* scene) {
        Open(scene);
        driver.RunSeconds(0.5);
    }
    void OpenLevel1(GameModes mode) {
        controller()->SetGameMode(mode);
        controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
        controller()->SetCurrentLvl(1);
        OpenScene(std::string(Constants::ScenesNames::OfLevel(1)).c_str());
    }
    static void Click(const char* name) {
        engine::GameObject* object = engine::GameObject::FindInScenes(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<UIBaseButton>()->ButtonClick();
    }

    static bool PanelOpen() {
        auto* panel = FindObjectOfType<SettingsPanel>();
        return panel && panel->IsActive();
    }
    template <class T>
    static bool PopupOpen() {
        auto* popup = FindObjectOfType<T>();
        return popup && popup->IsActive();
    }
    static bool ChooserOpen() { return PopupOpen<ChooseStagePausePopup>(); }
    static bool OverlayOpen() { return engine::platform::PlatformOverlay::Current() != nullptr; }
    static bool PracticeOpen() {
        auto* practice = FindObjectOfType<PracticePanel>();
        return practice && practice->IsOpen();
    }
    static bool Nothing() { return false; }
    static bool Always() { return true; }
};

struct Case {
    const char* what;
    std::function<void(BackKeyLayersTest&)> open;  // the screen, then the layer over it
    bool (*layerOpen)();                            // the layer of the case
    bool (*underOpen)();                            // what must still be open under it
    std::string sceneAfter;                         // the scene after the back key
};

TEST_F(BackKeyLayersTest, TheBackKeyClosesTheTopLayerOnly) {
    if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
    using T = BackKeyLayersTest;
    const std::string menu = MainMenuScene::NAME, scores(Constants::ScenesNames::SCORES), about = AboutUsScene::NAME,
                      moreApps(Constants::ScenesNames::MOREAPPS), level(Constants::ScenesNames::OfLevel(1));
    const Case cases[] = {
        {"menu: settings panel", [](T& t) { t.OpenMenu(); FindObjectOfType<SettingsPanel>()->Show(); },
         &T::PanelOpen, &T::Always, menu},
        {"menu: rate popup", [](T& t) { t.OpenMenu(); FindObjectOfType<RateUsPopup>()->Show(); },
         &T::PopupOpen<RateUsPopup>, &T::Always, menu},
        {"menu: quit popup", [](T& t) { t.OpenMenu(); FindObjectOfType<ExitPopup>()->Show(); },
         &T::PopupOpen<ExitPopup>, &T::Always, menu},
        {"scores: settings panel", [](T& t) { t.OpenScene(ScoresScene::NAME); FindObjectOfType<SettingsPanel>()->Show(); },
         &T::PanelOpen, &T::Always, scores},
        {"scores: sign-in hint", [](T& t) { t.OpenScene(ScoresScene::NAME); Click("UILeaderboardButton"); },
         &T::PopupOpen<InfoPopup>, &T::Always, scores},
        {"scores: leaderboard overlay",
         [](T& t) {
             t.OpenScene(ScoresScene::NAME);
             engine::platform::PlatformServices::Games().ShowLeaderboardUI("drumfall.total");
             engine::platform::PlatformOverlay::Sync();
         },
         &T::OverlayOpen, &T::Always, scores},
        {"about: settings panel", [](T& t) { t.OpenScene(AboutUsScene::NAME); FindObjectOfType<SettingsPanel>()->Show(); },
         &T::PanelOpen, &T::Always, about},
        {"more apps: settings panel",
         [](T& t) { t.OpenScene(MoreAppsScene::NAME); FindObjectOfType<SettingsPanel>()->Show(); }, &T::PanelOpen,
         &T::Always, moreApps},
        {"level: settings panel over the stage chooser",
         [](T& t) { t.OpenLevel1(GameModes::Career); FindObjectOfType<SettingsPanel>()->Show(); }, &T::PanelOpen,
         &T::ChooserOpen, level},
        {"level: locked song over the song chooser", [](T& t) { t.OpenLevel1(GameModes::FreePlay); Click("Lvl5Song"); },
         &T::PopupOpen<InfoPopup>, &T::ChooserOpen, level},
        {"level: practice panel over the song chooser",
         [](T& t) {
             t.OpenLevel1(GameModes::FreePlay);
             // The game adds the panel when practice is on offer; here it is added by hand.
             PracticePanel* practice = FindObjectOfType<PracticePanel>();
             if (!practice) practice = PracticePanel::AddTo(*FindObjectOfType<ChooseStagePausePopup>());
             ASSERT_NE(practice, nullptr);
             practice->Open(true);
         },
         &T::PracticeOpen, &T::ChooserOpen, level},
        // A screen alone: back is the screen's own step.
        {"scores alone", [](T& t) { t.OpenScene(ScoresScene::NAME); }, &T::Nothing, &T::Always, menu},
        {"about alone", [](T& t) { t.OpenScene(AboutUsScene::NAME); }, &T::Nothing, &T::Always, menu},
        {"more apps alone", [](T& t) { t.OpenScene(MoreAppsScene::NAME); }, &T::Nothing, &T::Always, menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open(*this);
        driver.RunSeconds(0.5);
        const engine::Layer* top = engine::LayerStack::Top();
        ASSERT_NE(top, nullptr);
        if (c.layerOpen != &T::Nothing) {
            ASSERT_TRUE(c.layerOpen()) << "the layer did not open";
            ASSERT_NE(top->Kind(), engine::LayerKind::Screen);
            for (engine::Focusable* control : FocusNavigator::Candidates()) {
                EXPECT_TRUE(engine::LayerStack::InFocus(*control->FocusObject()))
                    << control->FocusObject()->name << " under the layer takes the focus";
            }
        }
        Back();
        driver.RunSeconds(0.5);
        EXPECT_FALSE(c.layerOpen()) << "still open";
        EXPECT_TRUE(c.underOpen()) << "the layer under it closed too";
        EXPECT_EQ(ActiveScene(), c.sceneAfter);
        if (c.sceneAfter == menu && c.layerOpen != &T::Nothing) {
            EXPECT_FALSE(PopupOpen<ExitPopup>()) << "the back key reached the menu under the layer";
        }
    }
}

// The menu's own step once nothing is open over it: the quit question, and back again closes it.
TEST_F(BackKeyLayersTest, OnTheBareMenuBackAsksToQuitAndBackAgainCloses) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    OpenMenu();
    Back();
    driver.RunSeconds(0.5);
    EXPECT_TRUE(PopupOpen<ExitPopup>());
    Back();
    driver.RunSeconds(0.5);
    EXPECT_FALSE(PopupOpen<ExitPopup>());
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
}

}  // namespace
