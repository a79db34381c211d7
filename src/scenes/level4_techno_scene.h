// Level4TechnoScene: the scene of level 4, "Level4Techno": a concrete techno hall in acid green,
// with two voodoo masks on the walls that wake and laugh when tapped, eight lasers sweeping the
// hall, a jumping crowd and a loudspeaker on either side, on the level kit, run by
// Level4Controller.
#pragma once

#include "src/scenes/level_kit.h"

class Level4TechnoScene {
public:
    static constexpr const char* NAME = "Level4Techno";
    static constexpr int BUILD_INDEX = 5;
    static constexpr int LEVEL = 4;

    static LevelKit::Venue Venue();
    static void Register();
};
