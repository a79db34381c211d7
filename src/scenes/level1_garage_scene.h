// Level1GarageScene: the scene of level 1, "Level1Garage": a garage at night with a lamp on a cord
// above the kick, a wall switch and a cat on the loudspeaker, on the level kit, run by
// Level1Controller.
#pragma once

#include "engine/core/scene.h"
#include "src/scenes/level_kit.h"

class Level1GarageScene {
public:
    static constexpr const char* NAME = "Level1Garage";
    static constexpr int BUILD_INDEX = 2;
    static constexpr int LEVEL = 1;

    static LevelKit::Venue Venue();
    // Registers the scene (replacing any earlier scene of the name) and the note template.
    static void Register();
    // Builds the scene with the packaged song and drum samples.
    static void Build(engine::Scene& scene);
};
