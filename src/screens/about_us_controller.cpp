// AboutUsController: the about page's back step.
#include "src/screens/about_us_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/ui_base_button.h"
#include "src/screens/focus_navigator.h"

std::vector<engine::RectTransform*> AboutUsController::RTransforms() {
    engine::GameObject* panel = gameObject()->Find(PANEL_PATH);
    engine::RectTransform* rect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) engine::Log::Error(engine::Log::Cat("about page '", gameObject()->name, "' has no ", PANEL_PATH));
    return {rect};
}

void AboutUsController::Awake() {
    PanelResizer::Awake();
    settingsPanel = engine::FindObjectOfType<SettingsPanel>();
}

void AboutUsController::OnEnable() {
    layer.Open(gameObject(), engine::LayerKind::Screen);
    FocusNavigator::Ensure();
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void AboutUsController::OnDisable() {
    layer.Close();
    clicks.Reset();
}

void AboutUsController::Update() {
    if (layer.BackPressed()) BackAction();
}

void AboutUsController::BackAction() {
    if (SettingsPanel* panel = settingsPanel.Get(); panel && panel->IsActive()) {
        panel->Hide();
        return;
    }
    if (GameManager* manager = GameManager::Instance()) manager->LoadMainMenu();
}

void AboutUsController::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    // The page's own back button: a touch screen without a back key still finds the way out.
    if (!sender || sender->buttonClickAction != GUIModel::GuiActions::MenuBack) return;
    BackAction();
    if (GameController* controller = GameController::Instance()) controller->PlayButtonSound();
}
