#include "src/persistence/player_game_state.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "engine/core/log.h"
#include "src/core/application_state_view.h"
#include "src/persistence/game_platform.h"
#include "src/persistence/game_services_constants.h"
#include "src/persistence/serialization_extensions.h"

using C = GameServicesConstants;

namespace {

// The application state holds the player record and its play (the game controller) the
// achievement table.
PlayerGameState* RecordOf(ApplicationStateView* app) { return app ? &app->PlayerGameStateRecord() : nullptr; }

std::vector<Achievement>* GroupOf(StagePlayView* play, int index) { return play ? play->AchievementGroup(index) : nullptr; }

}  // namespace

PlayerGameState::PlayerGameState()
    : hoursConsts{C::achievement_drum_maniac, C::achievement_drum_savage, C::achievement_drum_lunatic,
                  C::achievement_drum_commander, C::achievement_drumzilla},
      pointsConsts{C::achievement_party_boy, C::achievement_party_captain, C::achievement_party_boss,
                   C::achievement_party_king, C::achievement_party_caesar},
      completeLvlsConsts{C::achievement_kettaro_rascal, C::achievement_kettaro_freak, C::achievement_kettaro_mutant,
                         C::achievement_kettaro_beast, C::achievement_kettaro_outlaw},
      failedStagesConsts{C::achievement_little_noise_machine, C::achievement_noise_hooligan,
                         C::achievement_master_of_noise},
      missComboConsts{C::achievement_clown, C::achievement_senior_clown, C::achievement_veteran_clown} {}

PlayerGameState* PlayerGameState::Instance() { return RecordOf(ApplicationStateView::Instance()); }

bool PlayerGameState::FindGroup(Achievement::Kind kind, Group& group) {
    switch (kind) {
        case Achievement::Kind::Hours: group = {&hoursCompleteCount, 0, &hoursConsts}; return true;
        case Achievement::Kind::Points: group = {&pointsCollectorCount, 1, &pointsConsts}; return true;
        case Achievement::Kind::Levels: group = {&completeLevelsCount, 2, &completeLvlsConsts}; return true;
        case Achievement::Kind::FailedStages: group = {&failedStagesCount, 3, &failedStagesConsts}; return true;
        case Achievement::Kind::MissCombo: group = {&missComboCount, 4, &missComboConsts}; return true;
    }
    return false;
}

void PlayerGameState::AddAchievementsProgress(int value, Achievement::Kind kind) {
    Group group;
    if (!FindGroup(kind, group)) {
        engine::Log::Error(
            engine::Log::Cat("AddAchievementsProgress: kind out of range (", static_cast<int>(kind), ")"));
        return;
    }
    // Totals only grow over a player's life; one that would pass the int range stays at its end
    // rather than wrapping to a negative total that no threshold is ever reached by.
    const long long sum = static_cast<long long>(*group.total) + value;
    *group.total = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    CheckGroup(group, kind);
    SerializationExtensions::SaveToPreferences(*this, KEY);
}

void PlayerGameState::CheckGroup(const Group& group, Achievement::Kind kind) {
    // The live controller only: a check must not make the application state.
    ApplicationStateView* app = ApplicationStateView::LiveInstance();
    std::vector<Achievement>* achivs = GroupOf(app ? app->Play() : nullptr, group.index);
    if (achivs) CheckAchievements(*group.total, *achivs, kind, *group.consts);
}

void PlayerGameState::CheckAchievements() {
    for (Achievement::Kind kind : {Achievement::Kind::Hours, Achievement::Kind::Levels, Achievement::Kind::Points,
                                   Achievement::Kind::FailedStages, Achievement::Kind::MissCombo}) {
        Group group;
        if (FindGroup(kind, group)) CheckGroup(group, kind);
    }
}

void PlayerGameState::CheckAchievements(int value, std::vector<Achievement>& achivs, Achievement::Kind kind,
                                        const std::vector<std::string>& consts) {
    (void)kind;
    for (size_t i = 0; i < consts.size(); ++i) {
        if (i >= achivs.size() || i >= achivs[i].completed.size() || i >= achivs[i].progressTab.size()) break;
        Achievement& achievement = achivs[i];
        if (achievement.completed[i] || value < achievement.progressTab[i]) continue;
        // The answer comes in a later frame; it marks the achievement only if it is still there.
        std::weak_ptr<bool> alive = achievement.AliveToken();
        Achievement* target = &achievement;
        GamePlatform::ReportProgress(consts[i], [alive, target, i](bool success) {
            const auto token = alive.lock();
            if (!success || !token || !*token || i >= target->completed.size()) return;
            target->completed[i] = true;
        });
    }
}
