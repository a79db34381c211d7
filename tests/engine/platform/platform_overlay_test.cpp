// The overlay of the desktop services: it appears with what a service shows, takes every touch
// while it is up, its buttons act on the service, and it goes away when nothing is left to show.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/press_gesture.h"
#include "engine/platform/local_profile_services.h"
#include "engine/platform/platform_overlay.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/platform_services_subsystem.h"
#include "engine/platform/sponsor_break_ads.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/resources/preferences.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using namespace engine::platform;
using Shown = PlatformOverlay::Shown;

namespace {

class PlatformOverlayTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A small frame keeps the seconds of breaks these cases run quick to draw.
        if (!std::getenv("DRUMFALL_OVERLAY_FRAMES")) render->SetOffscreenSize(320, 180);
        Preferences::Load(dataDir);
        Camera::Create();
        FrameLoop::AddSubsystem(std::make_unique<PlatformServicesSubsystem>());
        auto adsService = std::make_unique<SponsorBreakAds>();
        ads = adsService.get();
        PlatformServices::InstallAds(std::move(adsService));
        auto profileService = std::make_unique<LocalProfileServices>();
        profile = profileService.get();
        PlatformServices::InstallGames(std::move(profileService));
        std::vector<AchievementDescription> catalogue;
        for (int i = 0; i < 21; ++i) {
            std::string id = "a", title = "Title ";
            id += std::to_string(i);
            title += std::to_string(i);
            catalogue.push_back({id, title, "what"});
        }
        profile->Activate(catalogue, {"board"}, false);
    }

    Shown OnScreen() {
        const PlatformOverlay* overlay = PlatformOverlay::Current();
        return overlay ? overlay->shown() : Shown::None;
    }
    // Presses and releases the mouse over a world point.
    void Click(glm::vec3 world) {
        const glm::vec2 at = Camera::MainView().WorldToScreen(world);
        driver.PointerDown(0, at.x, at.y);
        driver.Step();
        driver.PointerUp(0, at.x, at.y);
        driver.Step();
    }
    glm::vec3 WorldOf(const char* path) {
        GameObject* object = PlatformOverlay::Current()->gameObject()->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->transform.position() : glm::vec3(0.0f);
    }
    // A frame for a person to look at: DRUMFALL_OVERLAY_FRAMES=dir writes each case's frame there.
    void Keep(const char* name) {
        if (const char* dir = std::getenv("DRUMFALL_OVERLAY_FRAMES"))
            render->ReadFrame().WritePng(std::string(dir) + "/" + name + ".png");
    }
    void StartBreak() {
        driver.RunSeconds(SponsorBreakAds::LOAD_SECONDS + 0.1);
        ads->Show([this](bool r) { answers.push_back(r ? 1 : 0); }, [this] { answers.push_back(-1); });
        driver.Step(2);
    }

    SponsorBreakAds* ads = nullptr;
    LocalProfileServices* profile = nullptr;
    std::vector<int> answers;  // 1 rewarded, 0 closed early, -1 failed
};

TEST_F(PlatformOverlayTest, TheSponsorBreakCoversTheGameAndItsCloseButtonSkipsTheReward) {
    GameObject* pad = GameObject::Create("Pad");
    pad->AddComponent<SpriteRenderer>()->sprite = Square("#00ff00", 2.0f);
    pad->AddComponent<BoxCollider2D>();
    int padPresses = 0;
    auto padPressed = pad->AddComponent<PressGesture>()->Pressed.Subscribe([&](PressGesture*) { ++padPresses; });
    driver.Step();
    EXPECT_EQ(OnScreen(), Shown::None);
    EXPECT_EQ(GameObject::FindInScenes(PlatformOverlay::OBJECT_NAME), nullptr) << "no overlay while nothing shows";

    StartBreak();
    ASSERT_EQ(OnScreen(), Shown::SponsorBreak);
    driver.RunSeconds(2.5);
    Keep("sponsor_break");
    EXPECT_NE(Rgb(render->ReadFrame(), PixelOf({0, 0, 0})), 0x00ff00u) << "the game is covered";
    Click({0, 0, 0});
    EXPECT_EQ(padPresses, 0) << "the break takes the touch";
    const SpriteRenderer* fill =
        PlatformOverlay::Current()->gameObject()->Find("Content/Fill")->GetComponent<SpriteRenderer>();
    EXPECT_NEAR(fill->size.x / 9.0f, ads->Progress(), 0.01);

    Click(WorldOf("Close"));
    driver.Step(2);
    EXPECT_EQ(answers, (std::vector<int>{0}));
    EXPECT_EQ(OnScreen(), Shown::None);
    EXPECT_EQ(GameObject::FindInScenes(PlatformOverlay::OBJECT_NAME), nullptr);
    Click({0, 0, 0});
    EXPECT_EQ(padPresses, 1) << "the game gets its touches back";
}

TEST_F(PlatformOverlayTest, ABreakWatchedToTheEndRemovesItself) {
    StartBreak();
    driver.RunSeconds(SponsorBreakAds::BREAK_SECONDS);
    EXPECT_EQ(answers, (std::vector<int>{1}));
    EXPECT_EQ(OnScreen(), Shown::None);
}

TEST_F(PlatformOverlayTest, TheConsentCardStoresTheAnswerPressed) {
    for (bool personalised : {true, false}) {
        ads->ReviewConsent();
        driver.Step(2);
        ASSERT_EQ(OnScreen(), Shown::Consent);
        Keep("consent");
        Click(WorldOf(personalised ? "Content/Personalise" : "Content/KeepGeneral"));
        EXPECT_EQ(ads->CurrentConsent(),
                  personalised ? SponsorBreakAds::Consent::Personalised : SponsorBreakAds::Consent::NonPersonalised);
        driver.Step();
        EXPECT_EQ(OnScreen(), Shown::None);
    }
}

TEST_F(PlatformOverlayTest, TheProfileScreensListWhatTheProfileHoldsAndClose) {
    profile->Authenticate(nullptr);
    profile->ReportProgress("a3", 100.0, nullptr);
    profile->ReportScore(4200, "board", nullptr);
    profile->ReportScore(900, "board", nullptr);

    profile->ShowAchievementsUI();
    driver.Step(2);
    ASSERT_EQ(OnScreen(), Shown::Achievements);
    Keep("achievements");
    GameObject* content = PlatformOverlay::Current()->gameObject()->Find("Content");
    int rows = 0;
    for (const auto& child : content->children()) rows += child->name == "Row";
    EXPECT_EQ(rows, 21);
    EXPECT_EQ(content->Find("Count")->GetComponent<Text>()->text, "1 of 21 unlocked");
    Click(WorldOf("Close"));
    EXPECT_EQ(profile->OpenScreen(), LocalProfileServices::Screen::None);

    profile->ShowLeaderboardUI("board");
    driver.Step(2);
    ASSERT_EQ(OnScreen(), Shown::Leaderboard);
    Keep("leaderboard");
    content = PlatformOverlay::Current()->gameObject()->Find("Content");
    std::vector<std::string> scores;
    for (const auto& child : content->children()) {
        if (child->name == "Score") scores.push_back(child->GetComponent<Text>()->text);
    }
    EXPECT_EQ(scores, (std::vector<std::string>{"4200", "900"}));
}

TEST_F(PlatformOverlayTest, TheBreakComesBeforeAnOpenScreen) {
    profile->ShowAchievementsUI();
    driver.Step(2);
    StartBreak();
    EXPECT_EQ(OnScreen(), Shown::SponsorBreak);
    driver.RunSeconds(SponsorBreakAds::BREAK_SECONDS + 0.1);
    EXPECT_EQ(OnScreen(), Shown::Achievements);
}

}  // namespace
