// Level5IbizaScene: the scene of level 5, "Level5Ibiza", shown to players as the island club: a
// beach club at night by the sea, with a foam machine that floods the dance floor, spotlights
// roaming the floor, a bouncing crowd and a loudspeaker on either side, on the level kit, run by
// Level5Controller.
#pragma once

#include "src/scenes/level_kit.h"

class Level5IbizaScene {
public:
    static constexpr const char* NAME = "Level5Ibiza";
    static constexpr int BUILD_INDEX = 6;
    static constexpr int LEVEL = 5;

    static LevelKit::Venue Venue();
    static void Register();
};
