// GamePlatform over the local profile service: the leaderboard post and its log lines.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/local_profile_services.h"
#include "src/persistence/game_platform.h"
#include "src/persistence/game_services_constants.h"
#include "tests/src/persistence/persistence_fixture.h"

using engine::platform::LocalProfileServices;
using engine::platform::PlatformServices;

namespace {

class GamePlatformTest : public PersistenceTest {
protected:
    // The base class has just installed its fake, which the local service replaces here. The
    // inherited services pointer must therefore not be used in these tests; profile takes its
    // place. It is read before the move, which leaves the unique_ptr empty.
    void SetUp() override {
        PersistenceTest::SetUp();
        auto local = std::make_unique<LocalProfileServices>();
        profile = local.get();
        PlatformServices::InstallGames(std::move(local));
        engine::GameObject::Create("GamePlatform")->AddComponent<GamePlatform>();
    }
    LocalProfileServices* profile = nullptr;
};

TEST_F(GamePlatformTest, TheScoreIsPostedEvenWithoutASignedInPlayer) {
    // Not being signed in does not hold the post back: it reaches the service, which answers with
    // a failure at the next Answer() and stores no row.
    GamePlatform::ReportScore(1234);
    Answer();
    EXPECT_EQ(engine::Log::Count("Fail to send score"), 1);
    EXPECT_TRUE(profile->LeaderboardRows(GameServicesConstants::leaderboard_total_score).empty());

    GamePlatform::LogIn();
    Answer();
    ASSERT_TRUE(GamePlatform::IsLogged());
    GamePlatform::ReportScore(1234);
    Answer();
    EXPECT_EQ(engine::Log::Count("Score: 1234 sended"), 1);
    EXPECT_EQ(profile->LeaderboardRows(GameServicesConstants::leaderboard_total_score), (std::vector<long long>{1234}));
}

TEST_F(GamePlatformTest, TheClientKnowsTheTwentyOneAchievementsAndSignsOutAtOnce) {
    EXPECT_EQ(profile->AchievementRows().size(), 21u);
    GamePlatform::LogIn();
    Answer();
    GamePlatform::LogOut();
    // There is no Answer() before this check: signing out takes effect within the call, while a
    // log-in needs the tick. Both screens below still open after it.
    EXPECT_FALSE(GamePlatform::IsLogged());
    GamePlatform::ShowAchievementsUI();
    EXPECT_EQ(profile->OpenScreen(), LocalProfileServices::Screen::Achievements);
    GamePlatform::ShowLeaderboardUI();
    EXPECT_EQ(profile->OpenLeaderboard(), GameServicesConstants::leaderboard_total_score);
}

}  // namespace
