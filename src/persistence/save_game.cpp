#include "src/persistence/save_game.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "src/core/application_state_view.h"

namespace {

std::vector<LevelObject> FreshLevels(int levelCount) {
    std::vector<LevelObject> levels;
    levels.reserve(static_cast<size_t>(levelCount));
    for (int i = 0; i < levelCount; ++i) levels.emplace_back(i == 0);
    return levels;
}

bool PlayingHard() { return IsHard(ApplicationStateView::LiveDifficulty()); }

bool HasFiveByFive(const std::optional<std::vector<LevelObject>>& list, int levelCount) {
    if (!list || static_cast<int>(list->size()) != levelCount) return false;
    for (const LevelObject& level : *list) {
        if (!level.StageList || static_cast<int>(level.StageList->size()) != LevelObject::STAGES_PER_LEVEL)
            return false;
    }
    return true;
}

}  // namespace

void SaveGame::ResetSettings() {
    normalLevelsValues = FreshLevels(levelCount);
    hardLevelsValues = FreshLevels(levelCount);
}

// A record whose lists are not five levels of five stages cannot be indexed safely; a stored one
// is refused at load, and one built in memory is given fresh progress rather than read past its end.
std::vector<LevelObject>& SaveGame::CurrentList() {
    auto& list = PlayingHard() ? hardLevelsValues : normalLevelsValues;
    if (!HasFiveByFive(list, levelCount)) ResetSettings();
    return *list;
}

LevelObject* SaveGame::FindLevel(int lvl, const char* operation) {
    std::vector<LevelObject>& list = CurrentList();
    if (lvl < 1 || lvl > static_cast<int>(list.size())) {
        engine::Log::Error(engine::Log::Cat("SaveGame.", operation, ": no level ", lvl));
        return nullptr;
    }
    return &list[static_cast<size_t>(lvl - 1)];
}

StageObject* SaveGame::FindStage(int lvl, int stage, const char* operation) {
    LevelObject* level = FindLevel(lvl, operation);
    if (!level) return nullptr;
    if (stage < 1 || stage > static_cast<int>(level->StageList->size())) {
        engine::Log::Error(engine::Log::Cat("SaveGame.", operation, ": no stage ", stage, " in level ", lvl));
        return nullptr;
    }
    return &(*level->StageList)[static_cast<size_t>(stage - 1)];
}

StageObject& SaveGame::Detached() {
    detached = StageObject();
    return detached;
}

int SaveGame::GetLastUnlockedLevel() {
    int count = 0;
    for (const LevelObject& level : CurrentList()) {
        if (!level.IsUnlocked) break;
        ++count;
    }
    return count;
}

int SaveGame::GetLastUnlockedStage(int lvl) {
    // A fresh record answers after its reset (stage 1 unlocked), not 0: a 0 here would keep the
    // first stage won on a fresh install from unlocking the next one.
    LevelObject* level = FindLevel(lvl, "GetLastUnlockedStage");
    if (!level) return 0;
    int count = 0;
    for (const StageObject& stage : *level->StageList) {
        if (!stage.IsUnlocked) break;
        ++count;
    }
    return count;
}

void SaveGame::UnlockNextStage(int lvl) {
    LevelObject* level = FindLevel(lvl, "UnlockNextStage");
    if (!level) return;
    for (StageObject& stage : *level->StageList) {
        if (stage.IsUnlocked) continue;
        stage.IsUnlocked = true;
        return;
    }
}

bool SaveGame::IsLelevUnlocked(int currentLvl) {
    if (currentLvl == levelCount) return true;
    // A number without a next level answers "unlocked", so nobody tries to unlock what does not exist.
    if (currentLvl < 1) {
        engine::Log::Error(engine::Log::Cat("SaveGame.IsLelevUnlocked: no level ", currentLvl));
        return true;
    }
    LevelObject* next = FindLevel(currentLvl + 1, "IsLelevUnlocked");
    return next ? next->IsUnlocked : true;
}

void SaveGame::UnlockNextLevel(int currentLvl) {
    if (currentLvl >= levelCount || currentLvl < 1) return;
    if (LevelObject* next = FindLevel(currentLvl + 1, "UnlockNextLevel")) next->IsUnlocked = true;
}

int SaveGame::GetHighScore(int lvl, int stage) {
    const StageObject* found = FindStage(lvl, stage, "GetHighScore");
    return found ? found->HighScore : 0;
}

void SaveGame::SetHihgScore(int lvl, int stage, const StageObject& stageObject) {
    StageObject* stored = FindStage(lvl, stage, "SetHihgScore");
    if (!stored) return;
    stored->HighScore = stageObject.HighScore;
    stored->PerfectCount = stageObject.PerfectCount;
    stored->BrilliantCount = stageObject.BrilliantCount;
    stored->GoodCount = stageObject.GoodCount;
    stored->MissesCount = stageObject.MissesCount;
    stored->AllPerfectBonus = stageObject.AllPerfectBonus;
    stored->LevelBonus = stageObject.LevelBonus;
    stored->NoMissesBonus = stageObject.NoMissesBonus;
    stored->Combo = stageObject.Combo;
    stored->ComboMisses = stageObject.ComboMisses;
}

StageObject& SaveGame::GetStageObject(int lvl, int stage) {
    StageObject* found = FindStage(lvl, stage, "GetStageObject");
    return found ? *found : Detached();
}

int SaveGame::GetStarsNumber(int lvl, int stage) {
    const StageObject* found = FindStage(lvl, stage, "GetStarsNumber");
    if (!found || found->LevelBonus < 1) return 0;
    if (found->MissesCount <= 0) return 3;
    if (found->MissesCount <= 2) return 2;
    return 1;
}

int SaveGame::GetScoreFromList(const std::optional<std::vector<LevelObject>>& list) {
    CurrentList();
    if (!list) return 0;
    // Stored scores come from outside; a sum past the int range stops at its end instead of
    // wrapping into a negative total.
    long long sum = 0;
    for (const LevelObject& level : *list) {
        if (!level.StageList) continue;
        for (const StageObject& stage : *level.StageList) sum += stage.HighScore;
    }
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int SaveGame::GetMainScore() {
    const long long sum = static_cast<long long>(GetScoreFromList(normalLevelsValues)) +
                          static_cast<long long>(GetScoreFromList(hardLevelsValues));
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

bool SaveGame::IsUsable(std::string& why) const {
    if (HasFiveByFive(normalLevelsValues, levelCount) && HasFiveByFive(hardLevelsValues, levelCount)) return true;
    why = "a save game needs five levels of five stages for both difficulties";
    return false;
}
