// ScoresScene: the scores page ("ScoresScene", build index 7, after the five levels). On the right
// the board with the difficulty, level and stage rows and the table of the chosen stage's best
// run; on the left the total of every best score, a trophy, the leaderboard, achievements and
// sign-in buttons and a back button; the settings panel in its corner and the info popup that
// tells a signed-out player to sign in. ScoresSceneController runs it.
//
// The level buttons are "LevelBtn1" to "LevelBtn5" (the ninth character is the level), the stage
// buttons "1" to "5", the difficulty buttons "Normal" and "Hard"; each row holds only its buttons,
// in order, since the controller selects them by child order.
#pragma once

#include "engine/core/scene.h"

class ScoresScene {
public:
    static constexpr const char* NAME = "ScoresScene";
    static constexpr int BUILD_INDEX = 7;

    static void Build(engine::Scene& scene);
};
