// The desktop game services: sign-in, reports that need a signed-in player, the profile kept in
// its own store key, and what the two screens show.
#include <gtest/gtest.h>

#include "engine/platform/local_profile_services.h"
#include "engine/resources/preferences.h"
#include "tests/support/engine_test.h"

using engine::Preferences;
using engine::platform::AchievementDescription;
using engine::platform::LocalProfileServices;

namespace {

class LocalProfileServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Preferences::Load(dataDir);
    }
    static void Activate(LocalProfileServices& services) {
        services.Activate({{"a.one", "One", "first"}, {"a.two", "Two", "second"}}, {"board"}, false);
    }
    // Runs one service call and the frame after it; returns the answer (-1 when none came).
    template <class Call>
    static int Answer(LocalProfileServices& services, Call call) {
        int answer = -1;
        call([&answer](bool ok) { answer = ok ? 1 : 0; });
        EXPECT_EQ(answer, -1) << "answers come in a later frame";
        services.Tick(1.0 / 60.0);
        return answer;
    }
};

TEST_F(LocalProfileServicesTest, SignInSucceedsUnlessOfflineAndReportsNeedASignedInPlayer) {
    for (bool offline : {false, true}) {
        LocalProfileServices services(offline);
        Activate(services);
        auto progress = [&](auto done) { services.ReportProgress("a.one", 100.0, done); };
        auto score = [&](auto done) { services.ReportScore(500, "board", done); };

        EXPECT_EQ(Answer(services, progress), 0) << "not signed in yet";
        EXPECT_EQ(Answer(services, score), 0);
        EXPECT_EQ(Answer(services, [&](auto done) { services.Authenticate(done); }), offline ? 0 : 1);
        EXPECT_EQ(services.IsAuthenticated(), !offline);
        EXPECT_EQ(Answer(services, progress), offline ? 0 : 1);
        EXPECT_EQ(Answer(services, score), offline ? 0 : 1);
        services.SignOut();
        EXPECT_FALSE(services.IsAuthenticated());
        EXPECT_EQ(Answer(services, score), 0);
    }
}

TEST_F(LocalProfileServicesTest, UnknownIdsAndPartialProgressDoNotUnlock) {
    LocalProfileServices services;
    Activate(services);
    Answer(services, [&](auto done) { services.Authenticate(done); });
    EXPECT_EQ(Answer(services, [&](auto done) { services.ReportProgress("a.nine", 100.0, done); }), 0);
    EXPECT_EQ(Answer(services, [&](auto done) { services.ReportScore(1, "other", done); }), 0);
    EXPECT_EQ(Answer(services, [&](auto done) { services.ReportProgress("a.two", 50.0, done); }), 1);
    EXPECT_FALSE(services.IsUnlocked("a.two"));
}

TEST_F(LocalProfileServicesTest, TheProfileSurvivesARestartAndFeedsTheScreens) {
    {
        LocalProfileServices services;
        Activate(services);
        Answer(services, [&](auto done) { services.Authenticate(done); });
        Answer(services, [&](auto done) { services.ReportProgress("a.two", 100.0, done); });
        for (long long s : {300LL, 900LL, 300LL, 600LL}) {
            Answer(services, [&](auto done) { services.ReportScore(s, "board", done); });
        }
    }
    Preferences::Load(dataDir);
    LocalProfileServices services;
    Activate(services);
    EXPECT_FALSE(services.IsAuthenticated()) << "each run signs in again";
    const auto rows = services.AchievementRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "One");
    EXPECT_FALSE(rows[0].unlocked);
    EXPECT_TRUE(rows[1].unlocked);
    EXPECT_EQ(services.LeaderboardRows("board"), (std::vector<long long>{900, 600, 300}));

    EXPECT_EQ(services.OpenScreen(), LocalProfileServices::Screen::None);
    services.ShowLeaderboardUI("board");
    EXPECT_EQ(services.OpenScreen(), LocalProfileServices::Screen::Leaderboard);
    EXPECT_EQ(services.OpenLeaderboard(), "board");
    services.ShowAchievementsUI();
    EXPECT_EQ(services.OpenScreen(), LocalProfileServices::Screen::Achievements);
    services.CloseScreen();
    EXPECT_EQ(services.OpenScreen(), LocalProfileServices::Screen::None);
}

TEST_F(LocalProfileServicesTest, TheLeaderboardKeepsTheBestTotalsOnly) {
    LocalProfileServices services;
    Activate(services);
    Answer(services, [&](auto done) { services.Authenticate(done); });
    for (long long s = 1; s <= 15; ++s)
        Answer(services, [&](auto done) { services.ReportScore(s * 10, "board", done); });
    const auto rows = services.LeaderboardRows("board");
    ASSERT_EQ(rows.size(), LocalProfileServices::LEADERBOARD_ROWS);
    EXPECT_EQ(rows.front(), 150);
    EXPECT_EQ(rows.back(), 60);
}

TEST_F(LocalProfileServicesTest, AnUnreadableProfileIsKeptAsideAndANewOneStarts) {
    Preferences::SetString(LocalProfileServices::PROFILE_KEY, "<LocalProfile><achievement");
    LocalProfileServices services;
    Activate(services);
    EXPECT_EQ(Preferences::GetString("LocalProfile.broken"), "<LocalProfile><achievement");
    EXPECT_FALSE(services.IsUnlocked("a.one"));
    Answer(services, [&](auto done) { services.Authenticate(done); });
    EXPECT_EQ(Answer(services, [&](auto done) { services.ReportProgress("a.one", 100.0, done); }), 1);
    EXPECT_TRUE(services.IsUnlocked("a.one"));
}

TEST_F(LocalProfileServicesTest, ASecondDamagedProfileGetsTheNextNumberedCopy) {
    for (const char* damaged : {"<LocalProfile><achievement", "garbage", "garbage"}) {
        Preferences::SetString(LocalProfileServices::PROFILE_KEY, damaged);
        LocalProfileServices services;
    }
    EXPECT_EQ(Preferences::GetString("LocalProfile.broken"), "<LocalProfile><achievement");
    EXPECT_EQ(Preferences::GetString("LocalProfile.broken2"), "garbage");
    EXPECT_FALSE(Preferences::HasKey("LocalProfile.broken3")) << "the same text is kept once";
}

}  // namespace
