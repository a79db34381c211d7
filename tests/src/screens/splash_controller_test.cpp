// The splash: silent with the menu music setting off, the jingle with it on, the silent sign-in,
// the title after half the logo, and the main menu once the advertising service is set up (at
// the latest five seconds after the set-up began).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/platform/sponsor_break_ads.h"
#include "src/audio/audio_manager.h"
#include "src/persistence/settings.h"
#include "src/screens/splash_controller.h"
#include "tests/src/persistence/persistence_fixture.h"
#include "tests/src/screens/main_menu_fixture.h"

using engine::platform::SponsorBreakAds;

namespace {

class SplashTest : public MenuTest {
protected:
    float Peak() const {
        float peak = 0.0f;
        for (float sample : audio->capture()) peak = std::max(peak, std::fabs(sample));
        return peak;
    }
    engine::AudioSource* musicSource() { return AudioManager::Instance()->GetAudioSource(AudioSourceNames::Music); }
};

TEST_F(SplashTest, TheJinglePlaysOnlyWhenTheMenuMusicSettingIsOn) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    for (bool menuMusic : {false, true}) {
        SCOPED_TRACE(menuMusic ? "menu music on" : "menu music off");
        Settings::Instance()->SetValue(SettingsValuesNames::MenuMusic, menuMusic);
        audio->ClearCapture();
        Open(SplashScene::NAME);
        driver.RunSeconds(1.0);
        EXPECT_EQ(musicSource()->isPlaying(), menuMusic);
        if (menuMusic) {
            EXPECT_GT(Peak(), 0.01f);
        } else {
            EXPECT_EQ(Peak(), 0.0f) << "not a sample of sound";
        }
    }
}

TEST_F(SplashTest, SignsInWithoutAskingAndBringsTheTitleInHalfwayThroughTheLogo) {
    auto games = std::make_unique<FakeGameServices>();
    FakeGameServices* services = games.get();
    engine::platform::PlatformServices::InstallGames(std::move(games));
    Open(SplashScene::NAME);
    driver.Step();
    EXPECT_TRUE(services->signedIn);
    EXPECT_GT(services->activatedWith, 0u) << "the client is set up before the sign-in";

    auto* splash = engine::FindObjectOfType<SplashController>();
    const double half = splash->mainAnimation->ClipLength() / 2.0;
    driver.RunUntil([&] { return engine::Time::time >= half - 0.05; }, 600);
    EXPECT_FALSE(splash->titleAnimation->IsPlaying());
    // Frame by frame: with a break ready the menu follows the title's start one frame later, and
    // the splash goes with the scene.
    const double titleDue = engine::Time::time + 0.1;
    while (engine::Time::time < titleDue && !splash->titleAnimation->IsPlaying()) driver.Step();
    EXPECT_TRUE(splash->titleAnimation->IsPlaying());
}

TEST_F(SplashTest, TheMenuOpensWhenTheAdvertisingServiceIsReadyOrAfterFiveSeconds) {
    struct Case {
        const char* name;
        SponsorBreakAds::Availability availability;
        double menuAfter;  // seconds after the splash opened
    };
    // The set-up begins halfway through the 1.2 s logo; a ready service has its first break from
    // its first frame, one that never loads gives up after five.
    const Case cases[] = {
        {"no service", SponsorBreakAds::Availability::Off, 0.6},
        {"ready", SponsorBreakAds::Availability::Ready, 0.6},
        {"never loads", SponsorBreakAds::Availability::Loading, 0.6 + SplashController::ADS_INIT_TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::platform::PlatformServices::InstallAds(std::make_unique<SponsorBreakAds>(c.availability));
        const double opened = engine::Time::time;
        Open(SplashScene::NAME);
        driver.RunUntil([&] { return engine::Time::time - opened >= c.menuAfter - 0.1; }, 1000);
        EXPECT_EQ(ActiveScene(), SplashScene::NAME);
        driver.RunSeconds(0.2);
        EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
    }
}

}  // namespace
