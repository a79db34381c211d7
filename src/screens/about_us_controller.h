// AboutUsController: runs the about scene, a static page. The back key (or the page's back
// button) closes the settings panel when it is open and otherwise returns to the main menu.
// Its one kept rectangle is the page's board, "Canvas/AboutUsPanel".
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "src/screens/panel_resizer.h"
#include "src/screens/settings_panel.h"

class UIBaseButton;
struct EventArgs;

class AboutUsController : public PanelResizer {
public:
    // The screen as a layer: the back key reaches it when nothing is open over it.
    engine::Layer layer;
    static constexpr const char* PANEL_PATH = "Canvas/AboutUsPanel";

    engine::Ref<SettingsPanel> settingsPanel;

    std::vector<engine::RectTransform*> RTransforms() override;
    // The about scene's back step.
    void BackAction();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);

    engine::Subscription clicks;
};
