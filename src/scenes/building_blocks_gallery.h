// BuildingBlocksGallery: pages of the "Gallery" scene showing the screens' building blocks for a
// person to look at: the menu buttons (level, stage and song buttons in every state), the other
// controls (settings toggles, play, bonus, reward, follow-us and other-app buttons), the settings
// panel open with the level and stage label, the countdown and screen-relative placement, and the
// popups (info, demo and rescue parts) with the level-load fader.
//
// The gallery's first page is the engine's own; these pages lie to its right. In a window the
// Left and Right keys move between pages; a headless run tours them, TOUR_SECONDS each, so
// `--frames` picks the page a screenshot shows (page p is on screen from p x TOUR_SECONDS).
#pragma once

#include "engine/core/scene.h"

class BuildingBlocksGallery {
public:
    static constexpr float PAGE_SPACING = 24.0f;
    static constexpr double TOUR_SECONDS = 2.0;

    // Adds the pages to the gallery being built (call from the Gallery scene's builder).
    static void Build(engine::Scene& scene);
};
