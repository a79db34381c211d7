// UIPlayButton: the main menu's play button. While the settings panel is open in the main menu
// the button's touch area shrinks to its right part, so the panel does not lie under it.
#pragma once

#include "engine/core/event.h"
#include "src/input/ui_button_click.h"

class UIPlayButton : public UIButtonClick {
public:
    // Box of the touch area while the panel is open (isSmall) and otherwise, in local units.
    static constexpr float SMALL_OFFSET_X = 1.0f;
    static constexpr float SMALL_WIDTH = 3.0f;
    static constexpr float FULL_WIDTH = 5.0f;
    static constexpr float HEIGHT = 5.0f;

    // Handler of the settings panel's OnShow: true when the panel opens in the main menu.
    void UpdateColliderSize(bool isSmall);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription panelShown;
};
