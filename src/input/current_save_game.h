// CurrentSaveGame: the save game the menu buttons read their locks and stars from, the one
// GameManager owns for the whole run (made on first use). Null when GameManager cannot be made.
#pragma once

#include "src/core/game_manager.h"
#include "src/persistence/save_game.h"

inline SaveGame* CurrentSaveGame() {
    GameManager* manager = GameManager::Instance();
    return manager ? &manager->saveGame : nullptr;
}
