// SettingsPanelEvents: where the settings panel's OnShow is kept. The panel is a screen; the
// buttons that make room for it (the main menu's play button) sit below the screens, so the event
// lives with them and the panel names it (SettingsPanel::OnShow).
#pragma once

#include "engine/core/engine_context.h"
#include "engine/core/event.h"

class SettingsPanelEvents {
public:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Event<bool> OnShow;
    };
    // Raised with true when the panel opens in the main menu, with false on every Hide.
    static inline engine::Event<bool>& OnShow = engine::Context<State>().OnShow;
};
