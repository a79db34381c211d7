// GamePlatform: the thin layer over the game services. Created in the first scene, it sets the
// client up (the 21 achievements, the leaderboard, the client's debug log); its operations are
// static and hold nothing, so the signed-in state is always the service's own answer.
// After every successful sign-in the reached achievements are reported again.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

class GamePlatform : public engine::Component {
public:
    static bool IsLogged();
    static void LogOut();
    // Signs the local player in; on success runs AfterSignIn (when given), then has every reached
    // achievement reported again. A failed sign-in changes nothing.
    static void LogIn(std::function<void()> AfterSignIn = {});

    // Reports progress 100 for an achievement; `done` hears whether the service accepted it.
    static void ReportProgress(const std::string& achievementId, std::function<void(bool)> done);
    // Posts the total score to the leaderboard whether or not a player is signed in (the service
    // refuses it then) and logs the outcome: "Score: <score> sended" or "Fail to send score".
    static void ReportScore(int score);
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();

    // Sets the client up; the first scene's GamePlatform does it when created.
    static void SetUpClient();

protected:
    void Awake() override;
};
