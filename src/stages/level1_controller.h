// Level1Controller: the garage. Its props hang below its own scene object: the lamp on its cord
// ("Lamp" with the looks "Lamp/On" and "Lamp/Off"), the wall switch ("Switcher", clicks carry
// SwitchLight), the cat ("Cat", clicks carry Cat) and the one loudspeaker ("LoudSpeaker"). The
// lamp is moved straight above the kick pad once the pads have been laid out.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/animation.h"
#include "src/stages/levels_controller.h"

class UIStateButton;

class Level1Controller : public LevelsController {
public:
    static constexpr const char* CAT_SOUND = "CatSound";
    static constexpr const char* LIGHT_SWITCH_SOUND = "LightSwitchSound";

    engine::Ref<engine::GameObject> lampOn;
    engine::Ref<engine::GameObject> lampOff;
    engine::Ref<engine::GameObject> lamp;
    engine::Ref<UIStateButton> switchButton;
    engine::Ref<engine::Animation> catAnimation;
    int catSoundId = -1;
    int lightSwitchSoundId = -1;
    // The lamp's world position when the scene started.
    glm::vec3 helperVector{0.0f};

    void ToggleCat();
    void SwitchLight();
    engine::Routine LampInterval();

    void UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs& e) override;
    void MidiPlayer_OnSwitchPlayer() override;

protected:
    void Start() override;

private:
    // The props, found below this object; also called by a handler that runs before the first frame.
    void FindProps();
    void PlayEffect(int soundId);

    bool propsFound = false;
};
