// NameDigit: the one-digit number some menu buttons read from their object's name ("LevelBtn3",
// "Stage2", "Lvl4"): the scene names its buttons so. A name without a digit at that position is a
// mistake of the scene set-up; it reads as 0, which the buttons treat as locked.
#pragma once

#include <string_view>

#include "engine/core/log.h"

inline int NameDigit(std::string_view name, size_t position) {
    if (position < name.size() && name[position] >= '0' && name[position] <= '9') return name[position] - '0';
    engine::Log::Error(engine::Log::Cat("button '", name, "' has no digit at position ", position, " of its name"));
    return 0;
}
