// StartScene: the opening scene until the splash screen exists: the game's name on a dark stage.
#pragma once

#include "engine/core/scene.h"

class StartScene {
public:
    static void Build(engine::Scene& scene);
};
