// PlayerGameState: the running totals behind the achievements (seconds played, points gained on
// high scores, levels completed, stages lost, miss combos). Adding progress checks the group of
// that kind against the game-services thresholds and stores the record under "PlayerGameState".
#pragma once

#include <string>
#include <vector>

#include "src/persistence/achievement.h"

class PlayerGameState {
public:
    static constexpr const char* XML_NAME = "PlayerGameState";
    static constexpr const char* KEY = "PlayerGameState";

    int hoursCompleteCount = 0;
    int pointsCollectorCount = 0;
    int completeLevelsCount = 0;
    int failedStagesCount = 0;
    int missComboCount = 0;

    PlayerGameState();

    // GameManager's record.
    static PlayerGameState* Instance();

    // Adds `value` to the total of `kind`, checks that kind's achievements against the new total
    // and saves the record.
    void AddAchievementsProgress(int value, Achievement::Kind kind);
    // Checks every group against its total (after a sign-in): hours, levels, points, failed
    // stages, miss combos.
    void CheckAchievements();
    // Reports progress 100 for every achievement of `achivs` whose threshold `value` reached and
    // that the service has not accepted yet in this run; an accepted report marks it completed.
    void CheckAchievements(int value, std::vector<Achievement>& achivs, Achievement::Kind kind,
                           const std::vector<std::string>& consts);

    bool operator==(const PlayerGameState& other) const {
        return hoursCompleteCount == other.hoursCompleteCount && pointsCollectorCount == other.pointsCollectorCount &&
               completeLevelsCount == other.completeLevelsCount && failedStagesCount == other.failedStagesCount &&
               missComboCount == other.missComboCount;
    }

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("hoursCompleteCount", self.hoursCompleteCount);
        v.Field("pointsCollectorCount", self.pointsCollectorCount);
        v.Field("completeLevelsCount", self.completeLevelsCount);
        v.Field("failedStagesCount", self.failedStagesCount);
        v.Field("missComboCount", self.missComboCount);
    }

private:
    struct Group {
        int* total;
        int index;  // position in GameController's achievement table
        const std::vector<std::string>* consts;
    };
    // Null for a kind outside the five.
    bool FindGroup(Achievement::Kind kind, Group& group);
    void CheckGroup(const Group& group, Achievement::Kind kind);

    std::vector<std::string> hoursConsts;
    std::vector<std::string> pointsConsts;
    std::vector<std::string> completeLvlsConsts;
    std::vector<std::string> failedStagesConsts;
    std::vector<std::string> missComboConsts;
};
