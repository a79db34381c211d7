// InfoPopup: the three parts and the two close actions.
#include "src/screens/info_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/core/game_controller.h"
#include "src/input/ui_base_button.h"

using engine::Log;
using Action = GUIModel::GuiActions;

void InfoPopup::Awake() {
    yFinalPosition = DEPTH;
    PopupBase::Awake();
}

void InfoPopup::Start() {
    infoPart();
    infoText();
    demoPart();
    rescuePart();
}

void InfoPopup::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void InfoPopup::OnDisable() {
    PopupBase::OnDisable();
    clicks.Reset();
}

engine::Transform* InfoPopup::Part(engine::Ref<engine::GameObject>& cache, const char* path) {
    if (!cache) {
        if (engine::GameObject* panel = FullScreenPopup()) cache = panel->Find(path);
        if (!cache) Log::Error(Log::Cat("info popup '", gameObject()->name, "' has no FullScreenPopup/", path));
    }
    return cache ? &cache->transform : nullptr;
}

engine::Transform* InfoPopup::infoPart() { return Part(infoPartObject, "Back/Canvas/InfoPart"); }
engine::Transform* InfoPopup::demoPart() { return Part(demoPartObject, "Back/Canvas/DemoPart"); }
engine::Transform* InfoPopup::rescuePart() { return Part(rescuePartObject, "Back/Canvas/RescuePart"); }

engine::Text* InfoPopup::infoText() {
    if (!infoTextLabel) {
        if (engine::Transform* part = infoPart()) {
            infoTextLabel = part->gameObject()->GetComponentInChildren<engine::Text>(true);
        }
    }
    return infoTextLabel.Get();
}

void InfoPopup::SetInfo(VisiblePart visiblePart, const std::string& text) {
    for (engine::Transform* part : {infoPart(), demoPart(), rescuePart()}) {
        if (part) part->gameObject()->SetActive(false);
    }
    engine::Transform* shown = nullptr;
    switch (visiblePart) {
        case VisiblePart::INFO:
            if (engine::Text* label = infoText()) label->text = text;
            shown = infoPart();
            break;
        case VisiblePart::DEMO: shown = demoPart(); break;
        case VisiblePart::RESCUE: shown = rescuePart(); break;
    }
    if (shown) shown->gameObject()->SetActive(true);
}

void InfoPopup::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::CloseRescue:
            Hide();
            if (GameController* controller = GameController::Instance()) controller->ShowEndGamePopup();
            break;
        case Action::CloseInfoPopup: Hide(); break;
        default: break;
    }
}
