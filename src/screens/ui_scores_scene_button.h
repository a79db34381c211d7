// UIScoresSceneButton: one selector button of the scores scene: a difficulty, a level or a stage.
// Its name carries its value ("Normal" or "Hard"; "LevelBtn3", whose ninth character is the level;
// "1" to "5" for a stage). Selection shows in the label's colours: white text on a pink outline when
// selected, blue text on a dark outline otherwise. A press selects the button and tells the
// controller, which deselects the rest of the row; the click that follows on release carries
// ScoresButton, which nobody handles.
//
// Needs a Text and an Outline on its own object, and the controller among its parents.
#pragma once

#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/render/outline.h"
#include "engine/render/text.h"
#include "src/input/ui_button_click.h"

class ScoresSceneController;

class UIScoresSceneButton : public UIButtonClick {
public:
    enum class PanelPart { Difficulty = 0, Stage = 1, Levels = 2 };

    static constexpr size_t LEVEL_DIGIT_POSITION = 8;
    static constexpr engine::Color deactiveColor = engine::Color::FromBytes(65, 60, 207, 255);
    static constexpr engine::Color deactiveOutline = engine::Color::FromBytes(0, 0, 60, 255);
    static constexpr engine::Color activeOutline = engine::Color::FromBytes(255, 60, 170, 255);

    PanelPart panelPart = PanelPart::Difficulty;
    engine::Ref<ScoresSceneController> scoresSceneController;

    // Selected: the outline shows the active colour.
    bool isActive();
    void SetIsActive(bool value);
    void EnableButton();
    void DisableButton();

    engine::Text* text();
    engine::Outline* outline();

    void TouchDown(const engine::HitData& hit) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> textLabel;
    engine::Ref<engine::Outline> outlineEffect;
};
