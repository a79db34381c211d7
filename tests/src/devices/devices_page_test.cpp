// The input devices page: a pad learns the drum, button or key hit after its button is tapped, and
// keeps it across a restart; the click track measures the delay of scripted key taps and stores it
// as this audio output's input offset; the flash follows the clicks shifted by the visual offset.
#include <gtest/gtest.h>

#include "engine/audio/audio_settings.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "src/chart/stage_timing.h"
#include "src/core/constants.h"
#include "src/devices/devices_page.h"
#include "src/devices/devices_scene.h"
#include "src/input/ui_base_button.h"
#include "src/input/ui_drum_button.h"
#include "src/screens/ui_builders.h"
#include "src/screens/settings_panel.h"
#include "tests/src/core/game_test.h"

namespace {

// Each test here begins with the devices page already open. Buttons are pressed by object name,
// keys go through the driver, and MIDI and gamepad hits are handed straight to DeviceInput. What
// the page stored is read back with DeviceSettings::Load, so a value held by the page alone does
// not satisfy the tests.
class DevicesPageTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoots({DRUMFALL_BINARY_DIR "/resources", DRUMFALL_SOURCE_DIR "/assets"});
        DevicesScene::Register();
        // Escape leaves the page for the main menu, so a scene of that name has to be registered;
        // an empty builder is enough because just the active scene's name is checked.
        engine::SceneManager::Register(std::string(Constants::ScenesNames::MAIN_MENU), -1, [](engine::Scene&) {});
        engine::SceneManager::LoadScene(DevicesScene::NAME);
        driver.Step();
        driver.Step();
        page = engine::FindObjectOfType<DevicesPage>();
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use page
        // without checking it again.
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        engine::Resources::SetRoots({});
        GameTest::TearDown();
    }
    // Calls the button's handler directly, so layout and pointer positions play no part. The first
    // object with the name wins. FAIL returns from this helper alone: the calling test is marked
    // failed but runs on.
    void Click(const std::string& name) {
        for (UIBaseButton* button : engine::FindObjectsOfType<UIBaseButton>()) {
            if (button->gameObject()->name == name) return button->ButtonClick();
        }
        FAIL() << "no button " << name;
    }
    // Press and release get a frame each, so one tap moves the clock by two frames.
    void KeyTap(engine::Key key) {
        driver.KeyDown(key);
        driver.Step();
        driver.KeyUp(key);
        driver.Step();
    }

    DevicesPage* page = nullptr;
};

TEST_F(DevicesPageTest, APadLearnsTheNoteButtonOrKeyHitAfterItsButtonAndKeepsIt) {
    DeviceInput* input = DeviceInput::Instance();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->learning) << "device hits play no pad while the page is open";

    Click(DevicesPage::LearnButtonName(3));
    const std::uint8_t note[] = {0x99, 60, 100};
    input->MidiMessage(note, engine::AudioSettings::dspTime(), TapSource::Kit);
    Click(DevicesPage::LearnButtonName(1));
    input->GamepadButton(7);
    Click(DevicesPage::LearnButtonName(0));
    KeyTap(engine::Key::B);
    // A hit with no pad waiting learns nothing; Escape gives the learning up.
    input->MidiMessage(std::array<std::uint8_t, 3>{0x99, 61, 100}, engine::AudioSettings::dspTime(), TapSource::Kit);
    Click(DevicesPage::LearnButtonName(2));
    KeyTap(engine::Key::Escape);
    EXPECT_EQ(page->learnPad, -1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, DevicesScene::NAME) << "that Escape only gave up";

    engine::Preferences::Load(dataDir);  // what the next run reads
    const DeviceSettings stored = DeviceSettings::Load();
    EXPECT_EQ(stored.midiMap.PadOf(60), 3);
    EXPECT_EQ(stored.midiMap.PadOf(61), GmDrumMap::COMPUTER_PAD);
    EXPECT_EQ(stored.PadOfButton(7), 1);
    EXPECT_EQ(stored.PadOfKey(engine::Key::B), 0);
    EXPECT_EQ(stored.PadOfKey(engine::Key::J), 2);
    EXPECT_NE(DevicesPage::BindingText(stored, 3).find("60"), std::string::npos);

    KeyTap(engine::Key::Escape);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, Constants::ScenesNames::MAIN_MENU);
    EXPECT_FALSE(input->learning) << "the pads play again outside the page";
}

TEST_F(DevicesPageTest, TheClickTrackMeasuresScriptedTapsAndStoresTheOffsetOfThisOutput) {
    Click("StartButton");
    const CalibrationRun& run = page->run;
    ASSERT_TRUE(run.Running());
    constexpr double DELAY = 0.050;
    int beat = CalibrationRun::COUNT_IN;
    while (run.Running() && beat < CalibrationRun::CLICK_COUNT) {
        // The key arrives on the first frame at or after its moment, as a real one would.
        const double due = run.ClickTime(beat) + DELAY;
        ASSERT_TRUE(driver.RunUntil([&] { return engine::AudioSettings::dspTime() >= due; }, 600));
        KeyTap(engine::Key::Space);
        ++beat;
    }
    driver.RunSeconds(1.0);
    ASSERT_FALSE(run.Running());
    ASSERT_TRUE(run.result);
    // Taps land on 60 Hz frames and 256-frame audio blocks: within one frame of the delay.
    EXPECT_NEAR(run.result->offsetMs, DELAY * 1000.0, 17.0);
    EXPECT_EQ(run.result->kept, Calibration::TAP_COUNT);
    // The output's own latency is the stage's already: what is stored lies beyond it.
    const double latencyMs = StageTiming::ForOutput().lead * 1000.0;
    const double stored = DeviceSettings::Load().OffsetMs(DeviceInput::AudioOutputName());
    EXPECT_DOUBLE_EQ(stored, run.result->offsetMs - latencyMs);
    EXPECT_NEAR(DeviceInput::Instance()->Timing().lead * 1000.0, run.result->offsetMs, 1e-9) << "the stage's lead is the whole delay";
}

TEST_F(DevicesPageTest, TheFlashFollowsTheClicksShiftedByTheVisualOffset) {
    // Two steps later and one earlier leave a net shift of one step.
    Click("LaterButton");
    Click("LaterButton");
    Click("EarlierButton");
    EXPECT_DOUBLE_EQ(DeviceSettings::Load().visualOffsetMs, DevicesPage::VISUAL_STEP_MS);
    CalibrationRun run;
    run.Start(0.0);
    const double click = run.ClickTime(2);
    // With a visual offset of 5 ms the flash is still dark at the click itself, lit at 6 ms, and
    // dark again exactly FLASH_SECONDS after its shifted start, so the end of the interval is
    // exclusive.
    EXPECT_FALSE(run.FlashLit(click, 0.005));
    EXPECT_TRUE(run.FlashLit(click + 0.006, 0.005));
    EXPECT_FALSE(run.FlashLit(click + 0.005 + CalibrationRun::FLASH_SECONDS, 0.005));
}

}  // namespace

namespace {

class DevicesButtonTest : public GameTest {};

TEST_F(DevicesButtonTest, TheSettingsPanelOutsideTheLevelsOpensTheDevicesPage) {
    engine::Resources::SetRoots({DRUMFALL_BINARY_DIR "/resources", DRUMFALL_SOURCE_DIR "/assets"});
    DevicesScene::Register();
    SettingsPanel* levelPanel = UIBuilders::MakeSettingsPanel(nullptr, true);
    EXPECT_EQ(levelPanel->gameObject()->Find("UISettingsButton/Panel/Canvas/DevicesButton"), nullptr)
        << "a level's panel keeps its menu button and no way off the stage";
    SettingsPanel* panel = UIBuilders::MakeSettingsPanel(nullptr, false);
    engine::GameObject* button = panel->gameObject()->Find("UISettingsButton/Panel/Canvas/DevicesButton");
    ASSERT_NE(button, nullptr);
    button->GetComponent<UIBaseButton>()->ButtonClick();
    driver.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, DevicesScene::NAME);
    engine::Resources::SetRoots({});
}

}  // namespace
