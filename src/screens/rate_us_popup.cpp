// RateUsPopup: the three answers of the rate popup.
#include "src/screens/rate_us_popup.h"

#include "engine/platform/link_service.h"
#include "src/input/links_config.h"
#include "src/input/ui_base_button.h"
#include "src/persistence/settings.h"

using Action = GUIModel::GuiActions;

void RateUsPopup::Awake() {
    yFinalPosition = DEFAULT_DEPTH;
    PopupBase::Awake();
}

void RateUsPopup::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void RateUsPopup::OnDisable() {
    PopupBase::OnDisable();
    clicks.Reset();
}

void RateUsPopup::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::RateClose: Hide(); break;
        case Action::RateYes: RateUs(); break;
        case Action::RateNo: DontShowItAgain(); break;
        default: break;
    }
}

void RateUsPopup::RateUs() {
    // The link service refuses anything but http and https, and logs an empty or missing link.
    engine::platform::LinkService::Open(LinksConfig::Get(RATE_US_LINK_NAME));
    Hide();
}

void RateUsPopup::DontShowItAgain() {
    if (Settings* settings = Settings::Instance()) settings->SetValue(SettingsValuesNames::RateUs, false);
    Hide();
}
