// RateUsPopup: the main menu's popup that asks the player to rate the game in the app store.
// Three answers: rate now (opens our store page through the link service, then closes), never
// (stores RateUs = false so the menu never offers the popup again, then closes) and close (just
// closes; the menu may ask again after a later intro). It sits at the popups' depth, -50.
#pragma once

#include "engine/core/event.h"
#include "src/screens/popup_base.h"

class UIBaseButton;
struct EventArgs;

class RateUsPopup : public PopupBase {
public:
    // The name of our own store page in config/links.xml.
    static constexpr const char* RATE_US_LINK_NAME = "RATE_US_LINK";

    // Opens our page in the app store, then closes the popup.
    void RateUs();
    // Turns the reminder off for good, then closes the popup.
    void DontShowItAgain();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);

    engine::Subscription clicks;
};
