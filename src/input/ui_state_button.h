// UIStateButton: a two-state button that shows its "On" or its "Off" child. With ActiveClick on, a
// press toggles the state; the click itself still follows on the release, as for any button.
// Other code sets IsActive directly to show a state without a touch.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "src/input/ui_button_click.h"

class UIStateButton : public UIButtonClick {
public:
    bool IsActive() const { return isActive; }
    // Stores the state and shows the matching child.
    void SetIsActive(bool value);

    bool ActiveClick() const { return activeClick; }
    void SetActiveClick(bool value) { activeClick = value; }

    // The direct children "On" and "Off", found on first use.
    engine::GameObject* ButtonOn();
    engine::GameObject* ButtonOff();

    virtual void pressGesture_Pressed(engine::PressGesture* sender, const EventArgs& args);

    void SetOn();
    void SetOff();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isActive = false;
    bool activeClick = false;

private:
    engine::Ref<engine::GameObject> buttonOn;
    engine::Ref<engine::GameObject> buttonOff;
    engine::Subscription toggleToken;
};
