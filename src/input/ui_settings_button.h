// UISettingsButton: a toggle of the settings panel bound to one boolean setting. Whenever it
// becomes visible it shows the stored value; a press flips its look, and the click that follows
// (a release on it without a drag) stores the new value, which raises the setting's events. A
// press dragged off the toggle therefore flips the look without storing anything; the next time
// the toggle is enabled it shows the stored value again. Its click is not announced to the screens.
#pragma once

#include "src/input/ui_state_button.h"
#include "src/persistence/settings_values_names.h"

class UISettingsButton : public UIStateButton {
public:
    // Set in the scene set-up.
    SettingsValuesNames settingsValueName = SettingsValuesNames::Vibrations;

    // Stores IsActive into the setting instead of raising ButtonClicked.
    void ButtonClick() override;

protected:
    void OnEnable() override;
};
