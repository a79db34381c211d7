// GameServices: the game-services platform: sign-in, achievement progress, leaderboard scores and
// the service's own achievements and leaderboard screens. Every callback comes on the main thread
// in a later frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::platform {

// What the achievements screen shows for one achievement.
struct AchievementDescription {
    std::string id;
    std::string title;
    std::string description;
};

class GameServices {
public:
    virtual ~GameServices() = default;

    // Sets the client up for this game: the achievements it knows (in screen order), the
    // leaderboards it accepts, and whether it logs what it does.
    virtual void Activate(std::vector<AchievementDescription> achievements, std::vector<std::string> leaderboards,
                          bool debugLog) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void SignOut() = 0;
    // Progress in percent; 100 unlocks the achievement. done(false) when the report was refused.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool success)> done) = 0;
    virtual void ReportScore(long long score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;

    virtual void Tick(double realDelta) = 0;
};

}  // namespace engine::platform
