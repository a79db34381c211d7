// Level3PartyScene: the scene of level 2, "Level3Party": a house party at night, with party lights
// swinging over the dance floor on a wall switch, guests dancing behind the kit and a
// loudspeaker on either side, on the level kit, run by Level3Controller.
#pragma once

#include "src/scenes/level_kit.h"

class Level3PartyScene {
public:
    static constexpr const char* NAME = "Level3Party";
    static constexpr int BUILD_INDEX = 3;
    static constexpr int LEVEL = 2;

    static LevelKit::Venue Venue();
    static void Register();
};
