// LevelObject: one level of the save game, its five stages (stage 1 first) and its unlock flag.
// Stored as <LevelObject> holding <StageList> and then <IsUnlocked>.
#pragma once

#include <optional>
#include <vector>

#include "src/persistence/stage_object.h"

class LevelObject {
public:
    static constexpr const char* XML_NAME = "LevelObject";
    static constexpr int STAGES_PER_LEVEL = 5;

    std::optional<std::vector<StageObject>> StageList;  // null only in a record being read
    bool IsUnlocked = false;

    // Leaves both fields empty, for the document reader.
    LevelObject() = default;
    // Five stages with the first one unlocked (in every level); the level itself is unlocked
    // when isFirst is true.
    explicit LevelObject(bool isFirst);

    bool operator==(const LevelObject&) const = default;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("StageList", self.StageList);
        v.Field("IsUnlocked", self.IsUnlocked);
    }
};
