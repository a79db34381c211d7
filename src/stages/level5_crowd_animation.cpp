/*
 * The constructor shortens the base class's timing and keeps its jump heights; Awake registers
 * five pieces, back to front.
 */
#include "src/stages/level5_crowd_animation.h"

Level5CrowdAnimation::Level5CrowdAnimation() {
    minTime = 0.25f;
    maxTime = 0.5f;
}

void Level5CrowdAnimation::Awake() {
    crowd1 = FindItem("Crowd/CrowdBack");
    crowd2 = FindItem("Crowd/CrowdMiddle");
    wom1 = FindItem("CrowdFront/Dude1");
    wom2 = FindItem("CrowdFront/Dude2");
    wom3 = FindItem("CrowdFront/Dude3");
}
