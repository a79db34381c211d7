#include "src/persistence/game_platform.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "src/persistence/game_services_constants.h"
#include "src/persistence/player_game_state.h"

using engine::platform::AchievementDescription;
using engine::platform::PlatformServices;
using C = GameServicesConstants;

namespace {

// The achievements in the order their screen lists them: group by group, lowest step first.
std::vector<AchievementDescription> Catalogue() {
    return {
        {C::achievement_drum_maniac, "Drum Maniac", "Play songs for 15 minutes"},
        {C::achievement_drum_savage, "Drum Savage", "Play songs for 30 minutes"},
        {C::achievement_drum_lunatic, "Drum Lunatic", "Play songs for an hour"},
        {C::achievement_drum_commander, "Drum Commander", "Play songs for two hours"},
        {C::achievement_drumzilla, "Drumzilla", "Play songs for three hours"},
        {C::achievement_party_boy, "Party Boy", "Raise your high scores by 5,000 points"},
        {C::achievement_party_captain, "Party Captain", "Raise your high scores by 10,000 points"},
        {C::achievement_party_boss, "Party Boss", "Raise your high scores by 25,000 points"},
        {C::achievement_party_king, "Party King", "Raise your high scores by 40,000 points"},
        {C::achievement_party_caesar, "Party Caesar", "Raise your high scores by 100,000 points"},
        {C::achievement_kettaro_rascal, "Kettaro Rascal", "Complete a level"},
        {C::achievement_kettaro_freak, "Kettaro Freak", "Complete two levels"},
        {C::achievement_kettaro_mutant, "Kettaro Mutant", "Complete three levels"},
        {C::achievement_kettaro_beast, "Kettaro Beast", "Complete four levels"},
        {C::achievement_kettaro_outlaw, "Kettaro Outlaw", "Complete all five levels"},
        {C::achievement_little_noise_machine, "Little Noise Machine", "Lose 10 stages"},
        {C::achievement_noise_hooligan, "Noise Hooligan", "Lose 30 stages"},
        {C::achievement_master_of_noise, "Master of Noise", "Lose 50 stages"},
        {C::achievement_clown, "Clown", "Miss 5 notes in a miss combo"},
        {C::achievement_senior_clown, "Senior Clown", "Miss 10 notes in a miss combo"},
        {C::achievement_veteran_clown, "Veteran Clown", "Miss 30 notes in a miss combo"},
    };
}

}  // namespace

void GamePlatform::SetUpClient() {
    PlatformServices::Games().Activate(Catalogue(), {C::leaderboard_total_score}, true);
}

void GamePlatform::Awake() { SetUpClient(); }

bool GamePlatform::IsLogged() { return PlatformServices::Games().IsAuthenticated(); }

void GamePlatform::LogOut() { PlatformServices::Games().SignOut(); }

void GamePlatform::LogIn(std::function<void()> AfterSignIn) {
    PlatformServices::Games().Authenticate([AfterSignIn = std::move(AfterSignIn)](bool success) {
        if (!success) return;
        if (AfterSignIn) AfterSignIn();
        if (PlayerGameState* state = PlayerGameState::Instance()) state->CheckAchievements();
    });
}

void GamePlatform::ReportProgress(const std::string& achievementId, std::function<void(bool)> done) {
    PlatformServices::Games().ReportProgress(achievementId, 100.0, std::move(done));
}

void GamePlatform::ReportScore(int score) {
    PlatformServices::Games().ReportScore(score, C::leaderboard_total_score, [score](bool success) {
        if (success) {
            engine::Log::Debug(engine::Log::Cat("Score: ", score, " sended"));
        } else {
            engine::Log::Debug("Fail to send score");
        }
    });
}

void GamePlatform::ShowLeaderboardUI() { PlatformServices::Games().ShowLeaderboardUI(C::leaderboard_total_score); }

void GamePlatform::ShowAchievementsUI() { PlatformServices::Games().ShowAchievementsUI(); }
