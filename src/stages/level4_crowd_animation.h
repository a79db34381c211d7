// Level4CrowdAnimation: the techno hall's crowd in three blocks ("Left", "Middle", "Right"),
// jumping lower and slower than the other crowds. `crowd4` is kept for a fourth block the hall
// does not have.
#pragma once

#include "src/stages/crowd_base_animation.h"

class Level4CrowdAnimation : public CrowdBaseAnimation {
public:
    Level4CrowdAnimation();

    Piece crowd1;
    Piece crowd2;
    Piece crowd3;
    Piece crowd4;

protected:
    void Awake() override;
};
