// PersistenceTest: the game's test set-up (application state, templates, null audio) with a
// preferences store of its own and game services that answer as the test tells them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/game_services.h"
#include "engine/platform/platform_services.h"
#include "engine/resources/preferences.h"
#include "src/persistence/achievement.h"
#include "tests/src/core/game_test.h"

// Game services that remember every report and answer at their next tick with `accept`.
class FakeGameServices : public engine::platform::GameServices {
public:
    // Read when a request is made, not when it is answered, so changing it before the tick does
    // not alter answers already waiting.
    bool accept = true;
    bool signedIn = false;
    // How many achievements the latest Activate call passed; 0 while there was none.
    size_t activatedWith = 0;
    std::vector<std::string> progressReports;
    std::vector<long long> scoreReports;

    void Activate(std::vector<engine::platform::AchievementDescription> achievements, std::vector<std::string>,
                  bool) override {
        activatedWith = achievements.size();
    }
    bool IsAuthenticated() const override { return signedIn; }
    // signedIn changes at once, the callback comes at the next tick. A refused attempt also signs
    // out a player who was signed in.
    void Authenticate(std::function<void(bool)> done) override {
        signedIn = accept;
        Later(std::move(done), accept);
    }
    void SignOut() override { signedIn = false; }
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override {
        // Progress is all or nothing: a partial percentage fails the running test.
        EXPECT_EQ(percent, 100.0);
        progressReports.push_back(id);
        Later(std::move(done), accept);
    }
    // The score is recorded even with nobody signed in, but the answer is then false.
    void ReportScore(long long score, const std::string&, std::function<void(bool)> done) override {
        scoreReports.push_back(score);
        Later(std::move(done), accept && signedIn);
    }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI(const std::string&) override {}
    // The list is moved out before the calls run, because a callback may make a new request and
    // grow pending during the loop. Such a request is answered at the following tick.
    void Tick(double) override {
        auto due = std::move(pending);
        pending.clear();
        for (auto& call : due) call();
    }

private:
    // A request without a callback is dropped here, since calling an empty std::function throws.
    void Later(std::function<void(bool)> done, bool ok) {
        if (done) pending.push_back([done, ok] { done(ok); });
    }
    std::vector<std::function<void()>> pending;
};

class PersistenceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Preferences::Load(dataDir);
        auto fake = std::make_unique<FakeGameServices>();
        services = fake.get();
        engine::platform::PlatformServices::InstallGames(std::move(fake));
    }
    // The services go before the game set-up they were installed on top of, the reverse of SetUp.
    void TearDown() override {
        engine::platform::PlatformServices::Reset();
        GameTest::TearDown();
    }
    void SetDifficulty(LevelsDifficulty difficulty) { controller()->SetLevelDifficulty(difficulty); }
    // Delivers the services' answers.
    void Answer() { engine::platform::PlatformServices::Tick(1.0 / 60.0); }

    // Not owned: PlatformServices holds the fake, so this is usable only while that fake stays
    // installed.
    FakeGameServices* services = nullptr;
};
