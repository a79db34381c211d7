// UISettingsButton: a toggle of the settings panel bound to one boolean setting. Whenever it
// becomes visible it shows the stored value; a press flips its look, and the click that follows
// (a release on it without a drag) stores the new value, which raises the setting's events. A
// press dragged away only changes the look, which is why the stored value is shown again on every
// enable. The screens never hear its click.
#pragma once

#include "src/input/ui_state_button.h"
#include "src/persistence/settings_values_names.h"
#include "src/persistence/toggled_setting.h"

class UISettingsButton : public UIStateButton, public ToggledSetting {
public:
    // Set in the scene set-up.
    SettingsValuesNames settingsValueName = SettingsValuesNames::Vibrations;

    // Stores IsActive into the setting instead of raising ButtonClicked.
    void ButtonClick() override;

    SettingsValuesNames ToggledName() const override { return settingsValueName; }
    bool ToggledOn() const override { return IsActive(); }

protected:
    void OnEnable() override;
};
