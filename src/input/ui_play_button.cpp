// UIPlayButton: the touch area that makes room for the settings panel.
#include "src/input/ui_play_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/box_collider_2d.h"
#include "src/input/settings_panel_events.h"

void UIPlayButton::OnEnable() {
    UIButtonClick::OnEnable();
    panelShown = SettingsPanelEvents::OnShow.Subscribe([this](bool isSmall) { UpdateColliderSize(isSmall); });
}

void UIPlayButton::OnDisable() {
    UIButtonClick::OnDisable();
    panelShown.Reset();
}

void UIPlayButton::UpdateColliderSize(bool isSmall) {
    auto* box = dynamic_cast<engine::BoxCollider2D*>(Collider());
    if (!box) {
        engine::Log::Warning(
            engine::Log::Cat("play button '", gameObject()->name, "' has no box touch area to resize"));
        return;
    }
    box->offset = isSmall ? glm::vec2(SMALL_OFFSET_X, 0.0f) : glm::vec2(0.0f);
    box->size = isSmall ? glm::vec2(SMALL_WIDTH, HEIGHT) : glm::vec2(FULL_WIDTH, HEIGHT);
}
