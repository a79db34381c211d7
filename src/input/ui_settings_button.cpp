// UISettingsButton: showing and storing one boolean setting.
#include "src/input/ui_settings_button.h"

#include "src/persistence/settings.h"

void UISettingsButton::OnEnable() {
    UIStateButton::OnEnable();
    SetActiveClick(true);
    if (Settings* settings = Settings::Instance()) SetIsActive(settings->GetBoolValue(settingsValueName));
}

void UISettingsButton::ButtonClick() {
    if (Settings* settings = Settings::Instance()) settings->UIButtonSettingsTickHandler(this);
}
