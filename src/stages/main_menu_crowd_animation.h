// MainMenuCrowdAnimation: the main menu's two crowd rows bobbing in front of the stage.
#pragma once

#include "src/stages/crowd_base_animation.h"

class MainMenuCrowdAnimation : public CrowdBaseAnimation {
public:
    Piece crowd1;
    Piece crowd2;

protected:
    void Awake() override;
};
