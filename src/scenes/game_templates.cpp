/*
 * Registers three templates by calling each class's own static RegisterTemplate, one after
 * another.
 */
#include "src/scenes/game_templates.h"

#include "src/audio/audio_manager.h"
#include "src/chart/note_object.h"
#include "src/core/game_manager.h"

void GameTemplates::RegisterAll() {
    GameManager::RegisterTemplate();
    AudioManager::RegisterTemplate();
    NoteObject::RegisterTemplate();
}
