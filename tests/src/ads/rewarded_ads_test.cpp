// RewardedAds over the desktop sponsor break: which of the three events each outcome raises.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/platform_services_subsystem.h"
#include "engine/platform/sponsor_break_ads.h"
#include "engine/resources/preferences.h"
#include "src/ads/rewarded_ads.h"
#include "tests/support/engine_test.h"

using engine::platform::PlatformServices;
using engine::platform::SponsorBreakAds;

namespace {

class RewardedAdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Preferences::Load(dataDir);
        engine::FrameLoop::AddSubsystem(std::make_unique<engine::platform::PlatformServicesSubsystem>());
        InstallFreshService();
        subscriptions.push_back(RewardedAds::OnBonusAdShowed.Subscribe([this] { ++bonus; }));
        subscriptions.push_back(RewardedAds::OnRescueAdShowed.Subscribe([this] { ++rescue; }));
        subscriptions.push_back(RewardedAds::OnRescueAdFailed.Subscribe([this] { ++rescueFailed; }));
        rewardedAds = engine::GameObject::Create("Ads")->AddComponent<RewardedAds>();
    }
    void TearDown() override {
        subscriptions.clear();
        engine::FrameLoop::ShutdownSubsystems();
        EngineTest::TearDown();
    }
    void InstallFreshService() {
        auto service = std::make_unique<SponsorBreakAds>();
        ads = service.get();
        PlatformServices::InstallAds(std::move(service));
    }
    void LoadABreak() {
        driver.RunSeconds(SponsorBreakAds::LOAD_SECONDS + 0.1);
        ASSERT_TRUE(RewardedAds::isRewardedAdReady());
    }

    SponsorBreakAds* ads = nullptr;
    RewardedAds* rewardedAds = nullptr;
    std::vector<engine::Subscription> subscriptions;
    int bonus = 0;
    int rescue = 0;
    int rescueFailed = 0;
};

TEST_F(RewardedAdsTest, EachOutcomeRaisesItsOneEvent) {
    enum class How { NothingLoaded, ClosedEarly, Watched };
    struct Case {
        RewardKind kind;
        How how;
        int bonus, rescue, rescueFailed;
    };
    const Case cases[] = {
        {RewardKind::Rescue, How::NothingLoaded, 0, 0, 1},
        {RewardKind::Rescue, How::ClosedEarly, 0, 0, 1},
        {RewardKind::Rescue, How::Watched, 0, 1, 0},
        {RewardKind::Bonuses, How::NothingLoaded, 0, 0, 0},  // the bonus stays offered
        {RewardKind::Bonuses, How::ClosedEarly, 0, 0, 0},
        {RewardKind::Bonuses, How::Watched, 1, 0, 0},
    };
    for (const Case& c : cases) {
        bonus = rescue = rescueFailed = 0;
        engine::Log::Clear();
        InstallFreshService();
        if (c.how != How::NothingLoaded) LoadABreak();
        rewardedAds->ShowRewardedAd(c.kind);
        if (c.how == How::ClosedEarly) {
            driver.RunSeconds(1.0);
            ads->Close();
        }
        driver.RunSeconds(SponsorBreakAds::BREAK_SECONDS + 0.5);
        const int caseIndex = static_cast<int>(&c - cases);
        EXPECT_EQ(bonus, c.bonus) << caseIndex;
        EXPECT_EQ(rescue, c.rescue) << caseIndex;
        EXPECT_EQ(rescueFailed, c.rescueFailed) << caseIndex;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "The ad failed to be shown."),
                  c.how == How::Watched ? 0 : 1)
            << caseIndex;
    }
}

TEST_F(RewardedAdsTest, ARescueWithoutAVideoFailsInTheNextFrame) {
    rewardedAds->ShowRewardedAd(RewardKind::Rescue);
    EXPECT_EQ(rescueFailed, 0);
    driver.Step();
    EXPECT_EQ(rescueFailed, 1);
}

TEST_F(RewardedAdsTest, AnAnswerForADestroyedComponentIsDropped) {
    LoadABreak();
    rewardedAds->ShowRewardedAd(RewardKind::Bonuses);
    engine::Destroy(rewardedAds->gameObject());
    driver.RunSeconds(SponsorBreakAds::BREAK_SECONDS + 0.5);
    EXPECT_EQ(bonus, 0);
}

TEST_F(RewardedAdsTest, AnUnknownRewardKindIsLoggedAndPaysNothing) {
    rewardedAds->GiveReward(static_cast<RewardKind>(7));
    EXPECT_EQ(bonus + rescue + rescueFailed, 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "rewardKind"), 1);
}

}  // namespace
