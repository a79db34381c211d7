// LocalProfileServices: the desktop game services. A local player profile kept in the preferences
// store under PROFILE_KEY: which achievements are unlocked (and when) and the best totals of each
// leaderboard. Sign-in always succeeds unless the service is offline (--offline); every report
// needs a signed-in player, as on a real service. It draws its own achievements screen (one row
// per known achievement, locked or unlocked) and leaderboard screen (the best totals).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/deferred_calls.h"
#include "engine/platform/game_services.h"

namespace engine::platform {

class LocalProfileServices : public GameServices {
public:
    static constexpr const char* PROFILE_KEY = "LocalProfile";
    static constexpr size_t LEADERBOARD_ROWS = 10;

    enum class Screen { None, Achievements, Leaderboard };

    struct AchievementRow {
        std::string title;
        std::string description;
        bool unlocked = false;
    };

    // Reads the profile from the preferences store, which must be loaded already.
    explicit LocalProfileServices(bool offline = false);

    void Activate(std::vector<AchievementDescription> achievements, std::vector<std::string> leaderboards,
                  bool debugLog) override;
    bool IsAuthenticated() const override { return signedIn; }
    void Authenticate(std::function<void(bool success)> done) override;
    void SignOut() override;
    void ReportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool success)> done) override;
    void ReportScore(long long score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    void Tick(double realDelta) override;

    // What the screens show and what their close button does.
    Screen OpenScreen() const { return screen; }
    const std::string& OpenLeaderboard() const { return screenLeaderboard; }
    void CloseScreen() { screen = Screen::None; }
    std::vector<AchievementRow> AchievementRows() const;
    std::vector<long long> LeaderboardRows(const std::string& leaderboardId) const;

    bool IsUnlocked(const std::string& achievementId) const;
    bool offline() const { return isOffline; }

private:
    struct AchievementState {
        double percent = 0.0;
        std::string unlockedAt;  // UTC time of the unlock, empty while locked
    };

    void Load();
    void Save() const;
    void Answer(std::function<void(bool)> done, bool success);
    void Trace(const std::string& text) const;
    bool KnowsAchievement(const std::string& id) const;
    bool KnowsLeaderboard(const std::string& id) const;

    bool isOffline;
    bool signedIn = false;
    bool debug = false;
    std::vector<AchievementDescription> catalogue;
    std::vector<std::string> boards;
    std::map<std::string, AchievementState> achievementStates;
    std::map<std::string, std::vector<long long>> scores;  // best first
    Screen screen = Screen::None;
    std::string screenLeaderboard;
    DeferredCalls deferred;
};

}  // namespace engine::platform
