/*
 * Clears a stage's results by assigning a fresh object, and picks its bonus by precedence.
 */
#include "src/persistence/stage_object.h"

void StageObject::Reset() {
    const bool unlocked = IsUnlocked;
    *this = StageObject();
    IsUnlocked = unlocked;
}

std::array<int, 2> StageObject::GetBonuses() const {
    if (AllPerfectBonus != 0) return {AllPerfectBonus, 0};
    return {NoMissesBonus, 1};
}
