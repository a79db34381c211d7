// SceneRegistry: every scene of the game by name and build index, and the game's own options.
#pragma once

#include "engine/core/options.h"

class SceneRegistry {
public:
    static constexpr const char* FIRST_SCENE = "SplashScreen";
    static void DefineOptions(engine::Options& options);
    static void RegisterAll(const engine::Options& options);
};
