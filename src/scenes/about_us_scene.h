// AboutUsScene: the about page (last in the build list). A board with the game's badge, what the
// game is and who made it, a back button, and the settings panel in its corner. The back key
// closes the settings panel or returns to the main menu (AboutUsController).
#pragma once

#include "engine/core/scene.h"

class AboutUsScene {
public:
    static constexpr const char* NAME = "AboutUsScene";
    // Last in the build list: after the levels (2 to 6), the scores (7) and more-apps (8) scenes.
    static constexpr int BUILD_INDEX = 9;

    static void Build(engine::Scene& scene);
};
