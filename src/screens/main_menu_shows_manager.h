// MainMenuShowsManager: on the main menu's controller object, it decides after the intro whether
// to offer the rate-the-app popup (about one intro in five, until the player has rated or said
// never), and tells others whether that popup is open (the settings panel stays shut meanwhile).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "src/screens/rate_us_popup.h"

class MainMenuShowsManager : public engine::Component {
public:
    // One chance in ODDS that an intro ends with the rate popup.
    static constexpr int ODDS = 5;

    // The rate-the-app popup of the main menu, found by type when the scene starts.
    engine::Ref<RateUsPopup> rateUsPopup;

    // Whether the rate-the-app popup is open.
    bool IsShowed() const { return rateUsPopup && rateUsPopup->IsActive(); }

    // Opens the rate popup when the RateUs setting is on and the draw says so.
    void ShowSomething();

protected:
    void Start() override;
};
