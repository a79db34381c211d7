// SettingsPanel: the sliders bound to the settings, the slide on unscaled time, the main menu's
// rate popup rule and the level and stage label shown once a scene has loaded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "src/core/constants.h"
#include "src/persistence/settings.h"
#include "src/screens/ui_builders.h"
#include "src/screens/main_menu_shows_manager.h"
#include "src/screens/rate_us_popup.h"
#include "src/screens/settings_panel.h"
#include "tests/src/screens/screens_test.h"

using engine::Color;
using engine::GameObject;

namespace {

class SettingsPanelTest : public ScreensTest {
protected:
    void TearDown() override {
        shown.Reset();
        engine::platform::PlatformServices::Reset();
        ScreensTest::TearDown();
    }
    void ListenToOnShow() {
        shown = SettingsPanel::OnShow.Subscribe([this](bool value) { onShow.push_back(value); });
    }
    Settings& settings() { return *Settings::Instance(); }

    engine::Subscription shown;
    std::vector<bool> onShow;
};

TEST_F(SettingsPanelTest, SlidersShowTheStoredVolumesAndStoreEveryStepOfADrag) {
    struct Case {
        const char* slider;
        SettingsValuesNames setting;
    };
    const Case cases[] = {
        {"UISettingsButton/Panel/Canvas/AudioVolume/AudioSlider", SettingsValuesNames::AudioVolume},
        {"UISettingsButton/Panel/Canvas/DrumsVolume/DrumsSlider", SettingsValuesNames::DrumsVolume},
        {"UISettingsButton/Panel/Canvas/EffectVolume/EffectSlider", SettingsValuesNames::EffectsVolume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        settings().SetValue(c.setting, 0.3f);
        SettingsPanel* panel = UIBuilders::MakeSettingsPanel();
        engine::Slider* slider = panel->gameObject()->Find(c.slider)->GetComponent<engine::Slider>();
        EXPECT_FLOAT_EQ(slider->value(), 0.3f) << "the stored value, shown when the scene opens";

        panel->Show();
        Run(0.3);
        std::vector<float> stored;
        engine::Subscription saved =
            Settings::OnSettingsChange.Subscribe([&] { stored.push_back(settings().GetFloatValue(c.setting)); });
        const glm::vec3 track = slider->transform()->position();
        const float quarter = slider->trackLength() / 4.0f;
        Touch({track.x - quarter, track.y}, {{track.x - quarter + 0.9f, track.y},
                                             {track.x - quarter + 1.8f, track.y},
                                             {track.x + quarter + 0.45f, track.y}});
        saved.Reset();

        ASSERT_EQ(stored.size(), 4u) << "the press and each of the three moves";
        const float expected[4] = {0.25f, 0.45f, 0.65f, 0.85f};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(stored[static_cast<size_t>(i)], expected[i], 0.01f);
        EXPECT_NEAR(settings().GetFloatValue(c.setting), slider->value(), 1e-6f);
        engine::World::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(SettingsPanelTest, SlidesInAndOutIn02SecondsWhileTheGameIsPaused) {
    SettingsPanel* panel = UIBuilders::MakeSettingsPanel();
    GameObject* sliding = panel->mainPanel.Get();
    engine::SpriteRenderer* button = panel->settingsButton.Get();
    EXPECT_FALSE(sliding->activeSelf());
    EXPECT_EQ(panel->transform()->position().z, SettingsPanel::DEPTH);
    engine::Time::timeScale = 0.0f;

    panel->Hide();  // as the screens do to make sure it is shut
    clock.Step(6);
    EXPECT_EQ(button->color, Color::WHITE) << "closing a closed panel leaves the button as it is";
    clock.Step(7);

    panel->Show();
    EXPECT_TRUE(panel->IsActive());
    EXPECT_TRUE(sliding->activeSelf());
    clock.Step(6);
    EXPECT_GT(sliding->transform.localPosition.x, panel->hidePosition.x);
    EXPECT_LT(sliding->transform.localPosition.x, panel->showPosition.x);
    clock.Step(7);  // 0.203 s
    EXPECT_EQ(sliding->transform.localPosition, panel->showPosition);
    EXPECT_EQ(button->color, Color::WHITE.WithAlpha(0.0f)) << "the settings button fades out under the panel";

    panel->Hide();
    EXPECT_FALSE(panel->IsActive());
    clock.Step(13);
    EXPECT_EQ(sliding->transform.localPosition, panel->hidePosition);
    EXPECT_FALSE(sliding->activeSelf());
    EXPECT_EQ(button->color, Color::WHITE);
}

TEST_F(SettingsPanelTest, InTheMainMenuItStaysShutWhileTheRatePopupIsOpen) {
    ListenToOnShow();
    UIBuilders::PopupFrame frame = UIBuilders::MakePopupFrame("RateUsPopup", nullptr, {8.0f, 5.0f});
    engine::World::BeginBatch();
    auto* ratePopup = frame.root->AddComponent<RateUsPopup>();
    auto* shows = GameObject::Create("MainMenu")->AddComponent<MainMenuShowsManager>();
    engine::World::EndBatch();
    shows->rateUsPopup = ratePopup;
    SettingsPanel* panel = UIBuilders::MakeSettingsPanel();
    panel->currentScene = Constants::ScenesNames::MAIN_MENU;
    panel->showsManager = shows;

    ratePopup->Show();
    panel->Show();
    Run(0.3);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FALSE(panel->mainPanel->activeSelf());
    EXPECT_TRUE(onShow.empty());

    ratePopup->Hide();
    Run(0.3);
    panel->Show();
    EXPECT_TRUE(panel->IsActive());
    panel->Hide();
    EXPECT_EQ(onShow, (std::vector<bool>{true, false}));
}

TEST_F(SettingsPanelTest, TheLevelLabelShowsInCareerAndDemoLevelsOnly) {
    // Build index 2 is a level scene, 1 the main menu; only the index decides.
    for (auto [name, index] : {std::pair{"ScreensTestLevel", 2}, std::pair{"ScreensTestMenu", 1}}) {
        engine::SceneManager::Register(name, index, [](engine::Scene&) {
            engine::Camera::Create();
            UIBuilders::MakeSettingsPanel();
        });
    }
    struct Case {
        const char* scene;
        GameModes mode;
        bool labelShown;
    };
    const Case cases[] = {{"ScreensTestLevel", GameModes::Career, true},
                          {"ScreensTestLevel", GameModes::Demo, true},
                          {"ScreensTestLevel", GameModes::FreePlay, false},
                          {"ScreensTestMenu", GameModes::Career, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(static_cast<int>(c.mode)));
        controller()->SetGameMode(c.mode);
        engine::SceneManager::LoadScene(c.scene);
        clock.Step(2);
        auto* panel = engine::FindObjectOfType<SettingsPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->infoPanel->activeSelf(), c.labelShown);
    }
}

TEST_F(SettingsPanelTest, ItsButtonsOpenItCloseItAndAskForTheAdvertisingConsentAgain) {
    struct CountingAds : engine::platform::AdsService {
        int* reviews;
        explicit CountingAds(int* counter) : reviews(counter) {}
        void Initialize(std::function<void()> onDone, double) override { onDone(); }
        bool IsReady() const override { return false; }
        void Show(std::function<void(bool)>, std::function<void()> onFailed) override { onFailed(); }
        void ReviewConsent() override { ++*reviews; }
        void Tick(double) override {}
    };
    int reviews = 0;
    engine::platform::PlatformServices::InstallAds(std::make_unique<CountingAds>(&reviews));
    SettingsPanel* panel = UIBuilders::MakeSettingsPanel();
    clock.Step();  // the settings button takes its corner
    auto at = [&](const char* path) { return glm::vec2(panel->gameObject()->Find(path)->transform.position()); };

    Touch(at("UISettingsButton"));
    Run(0.3);
    EXPECT_TRUE(panel->IsActive());
    Touch(at("UISettingsButton/Panel/Canvas/PrivacyButton"));
    EXPECT_EQ(reviews, 1);
    Touch(at("UISettingsButton/Panel/Canvas/HideButton"));
    Run(0.3);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_FALSE(panel->mainPanel->activeSelf());
}

}  // namespace
