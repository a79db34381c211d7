/*
 * Registers both groups in Awake, Part1 first, for the base class to bob.
 */
#include "src/stages/level3_crowd_animation.h"

void Level3CrowdAnimation::Awake() {
    crowd1 = FindItem("Part1");
    crowd2 = FindItem("Part2");
}
