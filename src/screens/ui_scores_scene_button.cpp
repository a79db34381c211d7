// UIScoresSceneButton: selection look and the press that selects.
#include "src/screens/ui_scores_scene_button.h"

#include <string>

#include "engine/core/game_object.h"
#include "src/localization/localized_string.h"
#include "src/input/name_digit.h"
#include "src/screens/scores_scene_controller.h"

// The action is set after the base class's Awake, so this value stands whatever the base put
// there.
void UIScoresSceneButton::Awake() {
    UIButtonClick::Awake();
    buttonClickAction = GUIModel::GuiActions::ScoresButton;
    scoresSceneController = gameObject()->GetComponentInParent<ScoresSceneController>();
    // For "LevelBtn3" the character at index 8 gives 3, and the label becomes "3. " followed by
    // that level's name. Other parts keep the text they were laid out with.
    if (panelPart == PanelPart::Levels) {
        const int level = NameDigit(gameObject()->name, LEVEL_DIGIT_POSITION);
        if (engine::Text* label = text()) label->text = std::to_string(level) + ". " + LocalizedString::LevelName(level);
    }
    DisableButton();
}

// Looked up on first use and then kept, so it also works before Awake has run; while nothing is
// found, each call looks again.
engine::Text* UIScoresSceneButton::text() {
    if (!textLabel) textLabel = gameObject()->GetComponent<engine::Text>();
    return textLabel.Get();
}

engine::Outline* UIScoresSceneButton::outline() {
    if (!outlineEffect) outlineEffect = gameObject()->GetComponent<engine::Outline>();
    return outlineEffect.Get();
}

// The outline's colour is itself the selection state; no separate flag exists. Without an Outline
// the button never counts as selected.
bool UIScoresSceneButton::isActive() {
    engine::Outline* effect = outline();
    return effect && effect->effectColor == activeOutline;
}

void UIScoresSceneButton::SetIsActive(bool value) {
    if (value) {
        EnableButton();
    } else {
        DisableButton();
    }
}

void UIScoresSceneButton::EnableButton() {
    if (engine::Text* label = text()) label->color = engine::Color::WHITE;
    if (engine::Outline* effect = outline()) effect->effectColor = activeOutline;
}

void UIScoresSceneButton::DisableButton() {
    if (engine::Text* label = text()) label->color = deactiveColor;
    if (engine::Outline* effect = outline()) effect->effectColor = deactiveOutline;
}

// The button is selected before the controller hears of it, so isActive already holds inside
// ScoresButtonClick. Pressing a selected button still notifies the controller.
void UIScoresSceneButton::TouchDown(const engine::HitData& hit) {
    UIButtonClick::TouchDown(hit);
    if (!isActive()) EnableButton();
    if (ScoresSceneController* controller = scoresSceneController.Get()) controller->ScoresButtonClick(this);
}
