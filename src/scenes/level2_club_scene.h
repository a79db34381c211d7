// Level2ClubScene: the scene of level 3, "Level2Club": a club in blue and violet, with a ceiling
// fan the player can stop and start, light beams sweeping the floor, two rows of dancers before
// the DJ booth and a loudspeaker on either side, on the level kit, run by Level2Controller.
#pragma once

#include "src/scenes/level_kit.h"

class Level2ClubScene {
public:
    static constexpr const char* NAME = "Level2Club";
    static constexpr int BUILD_INDEX = 4;
    static constexpr int LEVEL = 3;

    static LevelKit::Venue Venue();
    static void Register();
};
