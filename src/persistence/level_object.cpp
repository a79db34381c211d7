#include "src/persistence/level_object.h"

LevelObject::LevelObject(bool isFirst) : StageList(std::vector<StageObject>()), IsUnlocked(isFirst) {
    StageList->reserve(STAGES_PER_LEVEL);
    StageList->emplace_back(true);
    for (int i = 1; i < STAGES_PER_LEVEL; ++i) StageList->emplace_back();
}
