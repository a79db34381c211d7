// Level2CrowdAnimation: the club's crowd in two rows ("CrowdBack", "CrowdFront") before the DJ.
#pragma once

#include "src/stages/crowd_base_animation.h"

class Level2CrowdAnimation : public CrowdBaseAnimation {
public:
    Piece crowd1;
    Piece crowd2;

protected:
    void Awake() override;
};
