// MainMenuShowsManager: the draw for the rate popup.
#include "src/screens/main_menu_shows_manager.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "src/persistence/settings.h"

void MainMenuShowsManager::Start() { rateUsPopup = engine::FindObjectOfType<RateUsPopup>(); }

void MainMenuShowsManager::ShowSomething() {
    Settings* settings = Settings::Instance();
    if (!settings || !settings->GetBoolValue(SettingsValuesNames::RateUs)) return;
    // The draw is made only while the reminder is on, so a player who said never does not move
    // the game's random sequence here.
    if (engine::Random::Range(0, ODDS) != 1) return;
    if (!rateUsPopup) rateUsPopup = engine::FindObjectOfType<RateUsPopup>();
    if (RateUsPopup* popup = rateUsPopup.Get()) popup->Show();
}
