// Level5CrowdAnimation: the island club's crowd: two rows at the back ("Crowd/CrowdBack",
// "Crowd/CrowdMiddle") and three dancers in front ("CrowdFront/Dude1" to "Dude3"), all bouncing
// quickly (0.25 to 0.5 s a rise or fall).
#pragma once

#include "src/stages/crowd_base_animation.h"

class Level5CrowdAnimation : public CrowdBaseAnimation {
public:
    Level5CrowdAnimation();

    Piece crowd1;
    Piece crowd2;
    Piece wom1;
    Piece wom2;
    Piece wom3;

protected:
    void Awake() override;
};
