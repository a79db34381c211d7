// Level2Controller: the club ("Level2Club"). Its prop is the ceiling fan ("Fan", clicks carry Fan),
// which a tap starts and stops; its two loudspeakers ("SpeakerLeft", "SpeakerRight") pump while
// the song plays.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/animation.h"
#include "src/stages/levels_controller.h"

class Level2Controller : public LevelsController {
public:
    engine::Ref<engine::Animation> fanAnimation;

    // Halts a turning fan where it is, or sets a still one turning.
    void ToogleFan();

    void UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs& e) override;

protected:
    void Start() override;

private:
    void FindProps();

    bool propsFound = false;
};
