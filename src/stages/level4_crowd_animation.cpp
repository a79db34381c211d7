/*
 * The constructor replaces the base defaults, and Awake then registers the three blocks from left
 * to right.
 */
#include "src/stages/level4_crowd_animation.h"

Level4CrowdAnimation::Level4CrowdAnimation() {
    minJump = 0.3f;
    maxJump = 0.5f;
    minTime = 0.6f;
    maxTime = 0.9f;
}

void Level4CrowdAnimation::Awake() {
    crowd1 = FindItem("Left");
    crowd2 = FindItem("Middle");
    crowd3 = FindItem("Right");
}
