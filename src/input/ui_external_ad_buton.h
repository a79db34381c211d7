// UIExternalAdButon: the main menu's button for our other app; its action (ExternalAd, set in the
// scene set-up) makes the main menu open that app's store page.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "src/input/ui_button_click.h"

class UIExternalAdButon : public UIButtonClick {
public:
    // The picture used on another platform; not shown on this one.
    std::shared_ptr<engine::Sprite> otherPlatformSprite;
};
