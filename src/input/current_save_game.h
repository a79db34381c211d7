// CurrentSaveGame: the save game the menu buttons read their locks and stars from, the one
// GameManager owns for the whole run. Null while GameManager cannot be made or has no save game.
#pragma once

#include "src/core/game_manager.h"
#include "src/persistence/save_game.h"

namespace current_save_game_detail {
template <class Manager>
SaveGame* SaveOf(Manager* manager) {
    if constexpr (requires { manager->saveGame; }) {
        return manager ? &manager->saveGame : nullptr;
    } else {
        return nullptr;
    }
}
}  // namespace current_save_game_detail

inline SaveGame* CurrentSaveGame() { return current_save_game_detail::SaveOf(GameManager::Instance()); }
