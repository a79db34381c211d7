// MainMenuScene: the main menu ("MainMenuScene", build index 1). A club stage with swinging
// lights, lasers, a bobbing crowd and drifting smoke; the menu's three parts (main, difficulty,
// levels) in the middle, the quick-play button on the right, the settings panel in the corner,
// the rate and quit popups, and the level-load fader under the main camera, which also plays the
// menu music. MainMenuController runs it.
//
// The main part: Career, Free play, and a row of round buttons: scores, more apps, about, rate us
// and our other app. The difficulty part: Normal, Hard and a back button. The levels part: the
// five level buttons "LevelBtn1" to "LevelBtn5" (the digit at position 8 is the level) and a back
// button.
#pragma once

#include "engine/core/scene.h"

class MainMenuScene {
public:
    static constexpr const char* NAME = "MainMenuScene";
    static constexpr int BUILD_INDEX = 1;
    static constexpr const char* MUSIC_CLIP = "Resources/Sounds/MenuMusic";

    static void Build(engine::Scene& scene);
};
