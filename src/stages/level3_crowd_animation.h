// Level3CrowdAnimation: the two groups of guests dancing at the house party ("Part1", "Part2").
#pragma once

#include "src/stages/crowd_base_animation.h"

class Level3CrowdAnimation : public CrowdBaseAnimation {
public:
    Piece crowd1;
    Piece crowd2;

protected:
    void Awake() override;
};
