// Level5Controller: the island club by the sea ("Level5Ibiza"). Its prop is the foam machine: a
// tap on its button ("UIFoamButton", clicks carry ToggleFoam) pours foam ("Foam", hidden at the
// start) over the dance floor, the next tap stops it; after stopping, the button rests for a
// second so the machine is not toggled by a double tap.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/animation.h"
#include "src/stages/levels_controller.h"

class UIButtonClick;

class Level5Controller : public LevelsController {
public:
    static constexpr float FOAM_REST_SECONDS = 1.0f;

    engine::Ref<engine::Animation> foamAnimation;
    engine::Ref<engine::GameObject> foam;
    engine::Ref<UIButtonClick> foamButton;

    void ToggleFoam();
    engine::Routine WaitForNextFoam();

    void UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs& e) override;

protected:
    void Start() override;

private:
    void FindProps();

    bool propsFound = false;
};
