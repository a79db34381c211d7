// The controllers and shows of the four venues after the garage: the back key in each mode, the
// props (the club's fan, the party's light switch, the techno masks and their click locks, the
// island's foam machine and its rest), and the shows following the Effects setting while the
// island's spotlights roam regardless.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "src/input/audio_center.h"
#include "src/devices/scripted_player.h"
#include "src/input/ui_button_click.h"
#include "src/persistence/settings.h"
#include "src/stages/base_animation_controller.h"
#include "src/stages/crowd_base_animation.h"
#include "src/stages/level2_controller.h"
#include "src/stages/level3_controller.h"
#include "src/stages/level4_controller.h"
#include "src/stages/level5_controller.h"
#include "src/stages/lights_controller.h"
#include "src/stages/party_light_controller.h"
#include "tests/src/stages/venue_fixture.h"

using engine::GameObject;

namespace {

constexpr int VENUES[] = {2, 3, 4, 5};

class VenueControllersTest : public VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        if (!AllContentBuilt()) GTEST_SKIP() << "needs the generated content";
    }
    void TearDown() override {
        AudioCenter::Release();
        VenueTest::TearDown();
    }
    static int SoundsPlaying() { return AudioCenter::soundObj ? AudioCenter::soundObj->playingVoices() : 0; }
    bool MainMenuLoaded() {
        driver.Step();
        return ActiveScene() == Constants::ScenesNames::MAIN_MENU;
    }
    // Opens `level` with its stage chooser closed, so the props can be reached, and a player who
    // keeps the stage going (an idle one would lose it and the summary would cover the props).
    void OpenToProps(int level) {
        OpenLevel(level);
        ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
        chooser()->InitGame(1);
        driver.RunSeconds(0.5);
    }
    std::string Prop(int level, const std::string& path) { return ControllerOf(level) + "/" + path; }
    void SetEffects(bool on) { manager()->settings.SetValue(SettingsValuesNames::Effects, on); }

    // Where every moving show piece of the scene stands: each swinging and bobbing item, and the
    // roaming spotlights apart.
    struct Poses {
        std::vector<glm::mat4> shows;
        std::vector<glm::vec3> spotlights;
    };
    static Poses Snapshot() {
        Poses poses;
        for (auto* show : engine::FindObjectsOfType<BaseAnimationController>(true)) {
            for (const auto& item : show->transformList) poses.shows.push_back(item->transform.localToWorldMatrix());
        }
        for (auto* crowd : engine::FindObjectsOfType<CrowdBaseAnimation>(true)) {
            for (const auto& [piece, rest] : crowd->items) poses.shows.push_back(piece->transform.localToWorldMatrix());
        }
        for (auto* lights : engine::FindObjectsOfType<LightsController>(true)) {
            for (const auto& light : lights->lightList) poses.spotlights.push_back(light->transform.position());
        }
        return poses;
    }
};

TEST_F(VenueControllersTest, TheBackKeyLeavesPausesOrResumesByModeAndWhatIsOpen) {
    for (int level : VENUES) {
        SCOPED_TRACE("level " + std::to_string(level));
        for (GameModes mode : {GameModes::FreePlay, GameModes::Demo, GameModes::Career}) {
            SCOPED_TRACE(static_cast<int>(mode));
            OpenLevel(level, mode);
            if (mode == GameModes::Demo) chooser()->InitDemo(1);
            driver.RunSeconds(0.5);
            // A stage the scene cannot play says so in the info popup: back closes that first.
            if (auto* message = Find<InfoPopup>(); message && message->IsActive()) {
                Back();
                driver.RunSeconds(0.3);
                EXPECT_FALSE(message->IsActive());
                EXPECT_EQ(ActiveScene(), Constants::ScenesNames::OfLevel(level));
            }
            Back();
            EXPECT_TRUE(MainMenuLoaded()) << "outside a career stage the back key leaves at once";
        }

        OpenLevel(level);
        StartStage(1);
        driver.RunSeconds(1.0);
        auto* levels = Find<LevelsController>();
        ASSERT_NE(levels, nullptr);
        EXPECT_TRUE(levels->speakerLeftAnimation->IsPlaying());
        EXPECT_TRUE(levels->speakerRightAnimation->IsPlaying());
        Back();
        EXPECT_TRUE(controller()->IsGamePaused());
        EXPECT_FALSE(levels->speakerRightAnimation->IsPlaying()) << "the loudspeakers stop with the song";
        Back();
        EXPECT_TRUE(countdown()->IsCounting());
        driver.RunSeconds(2.7);
        EXPECT_FALSE(controller()->IsGamePaused());
        EXPECT_TRUE(levels->speakerLeftAnimation->IsPlaying());
        EXPECT_EQ(ActiveScene(), Constants::ScenesNames::OfLevel(level));
    }
}

TEST_F(VenueControllersTest, TheClubFanStopsWhereItIsAndTurnsAgain) {
    OpenToProps(3);
    auto* club = Find<Level2Controller>();
    ASSERT_NE(club, nullptr);
    EXPECT_TRUE(club->fanAnimation->IsPlaying()) << "the fan turns from the start";
    Tap(Prop(3, "Fan"));
    EXPECT_FALSE(club->fanAnimation->IsPlaying());
    const glm::quat stopped = At(Prop(3, "Fan"))->transform.localRotation;
    driver.RunSeconds(0.5);
    EXPECT_EQ(At(Prop(3, "Fan"))->transform.localRotation, stopped);
    Tap(Prop(3, "Fan"));
    EXPECT_TRUE(club->fanAnimation->IsPlaying());
}

TEST_F(VenueControllersTest, ThePartySwitchStepsTheLightsThroughBlinkingAndOffBackToSwinging) {
    OpenToProps(2);
    auto* party = Find<Level3Controller>();
    ASSERT_NE(party, nullptr);
    PartyLightController* lights = party->lights.Get();
    ASSERT_NE(lights, nullptr);
    GameObject* light = lights->transformList.front().Get();
    auto shownFrames = [&](double seconds) {
        int shown = 0, changes = 0;
        bool last = light->activeSelf();
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            driver.Step();
            shown += light->activeSelf();
            changes += light->activeSelf() != last;
            last = light->activeSelf();
        }
        return std::pair{shown, changes};
    };

    Tap(Prop(2, "Switcher"));
    EXPECT_EQ(party->lightsState, Level3Controller::LightsState::Blink);
    driver.RunSeconds(0.5);  // the lights were shown when the blinking began
    const auto [blinkShown, blinkChanges] = shownFrames(3.1);
    // A quarter second shown, a quarter second and a frame hidden, over and over: 15 frames of 31.
    EXPECT_GE(blinkChanges, 10);
    EXPECT_NEAR(blinkShown, 90, 8);

    Tap(Prop(2, "Switcher"));
    EXPECT_EQ(party->lightsState, Level3Controller::LightsState::Off);
    driver.RunSeconds(0.6);  // the blink under way runs out
    const glm::quat frozen = light->transform.localRotation;
    const auto [offShown, offChanges] = shownFrames(1.0);
    EXPECT_EQ(offShown, 0);
    EXPECT_EQ(light->transform.localRotation, frozen) << "dark lights stand still";

    Tap(Prop(2, "Switcher"));
    EXPECT_EQ(party->lightsState, Level3Controller::LightsState::On);
    const auto [onShown, onChanges] = shownFrames(1.0);
    EXPECT_EQ(onShown, 60);
    EXPECT_NE(light->transform.localRotation, frozen) << "swinging again";
}

TEST_F(VenueControllersTest, ThePartyLightsNeverEndDarkAfterAQuickOffAndOn) {
    OpenToProps(2);
    auto* party = Find<Level3Controller>();
    ASSERT_NE(party, nullptr);
    Tap(Prop(2, "Switcher"));  // blinking
    driver.RunSeconds(0.1);
    Tap(Prop(2, "Switcher"));  // off, inside a blink
    Tap(Prop(2, "Switcher"));  // on again before that blink ends
    driver.RunSeconds(1.0);
    for (const auto& light : party->lights->transformList) EXPECT_TRUE(light->activeSelf()) << light->name;
}

TEST_F(VenueControllersTest, EachTechnoMaskTakesNoTapUntilItsLaughOrFadeIsOver) {
    OpenToProps(4);
    auto* techno = Find<Level4Controller>();
    ASSERT_NE(techno, nullptr);
    EXPECT_FALSE(Shown(Prop(4, "MaskLeft/On")));
    EXPECT_FALSE(Shown(Prop(4, "MaskRight/On")));
    EXPECT_EQ(techno->mask1On->color.a, 0.0f) << "the awake look waits transparent";
    // A tap on a mask; whether it laughed.
    auto tap = [&](const char* mask) {
        const int sounds = SoundsPlaying();
        Tap(Prop(4, mask));
        return SoundsPlaying() > sounds;
    };
    auto talking = [&] { return techno->mask1MouthAnimation->IsPlaying(); };

    // The left mask: 2.5 s locked after waking, 1.5 s after falling asleep.
    EXPECT_TRUE(tap("MaskLeft"));
    EXPECT_TRUE(talking());
    EXPECT_TRUE(Shown(Prop(4, "MaskLeft/On")));
    driver.RunSeconds(2.2);
    EXPECT_NEAR(techno->mask1On->color.a, 1.0f, 1e-4f) << "faded in";
    EXPECT_FALSE(Shown(Prop(4, "MaskLeft/Off")));
    EXPECT_FALSE(tap("MaskLeft"));
    EXPECT_TRUE(talking()) << "a tap while it laughs is ignored";
    driver.RunSeconds(0.4);
    EXPECT_FALSE(tap("MaskLeft"));
    EXPECT_FALSE(talking()) << "falls asleep without a laugh";
    driver.RunSeconds(1.2);
    EXPECT_FALSE(tap("MaskLeft"));
    EXPECT_FALSE(talking()) << "a tap while it fades is ignored";
    driver.RunSeconds(0.3);
    EXPECT_FALSE(Shown(Prop(4, "MaskLeft/On")));
    EXPECT_TRUE(Shown(Prop(4, "MaskLeft/Off")));
    EXPECT_TRUE(tap("MaskLeft")) << "awake again once the fade is over";
    EXPECT_TRUE(talking());

    // The right mask: 3 s after waking, 0.5 s after going out.
    EXPECT_TRUE(tap("MaskRight"));
    EXPECT_TRUE(Shown(Prop(4, "MaskRight/On")));
    driver.RunSeconds(2.7);
    EXPECT_FALSE(tap("MaskRight"));
    driver.RunSeconds(0.4);
    EXPECT_TRUE(Shown(Prop(4, "MaskRight/On"))) << "the early tap was ignored";
    EXPECT_FALSE(tap("MaskRight"));
    driver.RunSeconds(0.35);
    EXPECT_FALSE(Shown(Prop(4, "MaskRight/On")));
    EXPECT_FALSE(tap("MaskRight"));
    driver.RunSeconds(0.35);
    EXPECT_FALSE(Shown(Prop(4, "MaskRight/On"))) << "the tap while it went out was ignored";
    EXPECT_TRUE(tap("MaskRight"));
    EXPECT_TRUE(Shown(Prop(4, "MaskRight/On")));

    // Any other number than 1, 2 or 3 plays nothing.
    const int before = SoundsPlaying();
    techno->PlayVoodooSound(0);
    techno->PlayVoodooSound(4);
    EXPECT_EQ(SoundsPlaying(), before);
}

TEST_F(VenueControllersTest, TheFoamButtonRestsASecondAfterTheFoamStopsButNotAfterItStarts) {
    struct Step {
        double wait;
        bool foam;  // foam shown after the tap
        const char* why;
    };
    const Step steps[] = {
        {0.0, true, "on"},
        {0.1, false, "off at once: switching on has no rest"},
        {0.6, false, "resting: ignored"},
        {0.5, true, "on again after the rest"},
    };
    OpenToProps(5);
    auto* island = Find<Level5Controller>();
    ASSERT_NE(island, nullptr);
    EXPECT_FALSE(island->foam->activeSelf()) << "no foam at the start";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        driver.RunSeconds(step.wait);
        Tap(Prop(5, "UIFoamButton"));
        EXPECT_EQ(island->foam->activeSelf(), step.foam);
        EXPECT_EQ(island->foamAnimation->IsPlaying(), step.foam);
    }
}

TEST_F(VenueControllersTest, ShowsFollowTheEffectsSettingWhileSpotlightsAlwaysRoam) {
    for (int level : VENUES) {
        SCOPED_TRACE("level " + std::to_string(level));
        SetEffects(false);
        OpenToProps(level);
        const Poses atOpen = Snapshot();
        ASSERT_FALSE(atOpen.shows.empty());
        driver.RunSeconds(1.0);
        const Poses still = Snapshot();
        EXPECT_EQ(still.shows, atOpen.shows) << "effects off from the start: every show stands still";
        if (!atOpen.spotlights.empty()) {
            EXPECT_NE(still.spotlights, atOpen.spotlights) << "spotlights move anyway";
        }

        SetEffects(true);
        driver.RunSeconds(1.0);
        const Poses moving = Snapshot();
        EXPECT_NE(moving.shows, still.shows) << "switched on, the shows start";

        SetEffects(false);
        const Poses frozen = Snapshot();
        driver.RunSeconds(1.0);
        EXPECT_EQ(Snapshot().shows, frozen.shows) << "switched off, they freeze where they are";
        SetEffects(true);
    }
}

}  // namespace
