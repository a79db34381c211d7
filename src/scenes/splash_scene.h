// SplashScreen: the first scene (build index 0). The game's badge spins in, its name drops in
// below it, sparks rise behind the badge; SplashController plays the jingle, signs in, starts the
// advertising service and then opens the main menu.
#pragma once

#include "engine/core/scene.h"

class SplashScene {
public:
    static constexpr const char* NAME = "SplashScreen";
    static constexpr int BUILD_INDEX = 0;
    static constexpr const char* JINGLE_CLIP = "Resources/Sounds/SplashJingle";

    static void Build(engine::Scene& scene);
};
