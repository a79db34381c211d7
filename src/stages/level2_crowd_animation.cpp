/*
 * Registers both rows in Awake, back row first, for the base class to bob.
 */
#include "src/stages/level2_crowd_animation.h"

void Level2CrowdAnimation::Awake() {
    crowd1 = FindItem("CrowdBack");
    crowd2 = FindItem("CrowdFront");
}
