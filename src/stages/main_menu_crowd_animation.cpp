/*
 * Fills the two crowd fields by object name on waking.
 */
#include "src/stages/main_menu_crowd_animation.h"

void MainMenuCrowdAnimation::Awake() {
    crowd1 = FindItem("CrowdBack");
    crowd2 = FindItem("CrowdMiddle");
}
