// ApplicationStateView: the application-state object as the parts below it see it: the player's
// settings and statistics it holds for the run, the device's memory class and the play under way.
// GameManager implements it and installs the two lookups (when its template is registered and
// when one is made); the records, the judging, the notes and the native player find it through them, so that
// they never name the manager, which stands above them.
#pragma once

#include "engine/core/engine_context.h"
#include "src/core/stage_play_view.h"

class AudioSourcePool;
class PlayerGameState;
class Settings;

class ApplicationStateView {
public:
    using Lookup = ApplicationStateView* (*)();

    // The object, made on first use as GameManager::Instance makes it; null when it cannot be
    // made (or nothing has installed the lookups).
    static ApplicationStateView* Instance() {
        Lookup make = engine::Context<State>().instance;
        return make ? make() : nullptr;
    }
    // The object if one is alive, without making one.
    static ApplicationStateView* LiveInstance() {
        Lookup live = engine::Context<State>().live;
        return live ? live() : nullptr;
    }
    // The play under way (the game controller), made with the object on first use.
    static StagePlayView* CurrentPlay() {
        ApplicationStateView* app = Instance();
        return app ? app->Play() : nullptr;
    }
    // The difficulty of the live play; NORMAL while there is none.
    static LevelsDifficulty LiveDifficulty() {
        ApplicationStateView* app = LiveInstance();
        StagePlayView* play = app ? app->Play() : nullptr;
        return play ? play->LevelDifficulty() : LevelsDifficulty::NORMAL;
    }
    static void InstallLookups(Lookup instance, Lookup live) {
        engine::Context<State>().instance = instance;
        engine::Context<State>().live = live;
    }

    virtual ~ApplicationStateView() = default;

    virtual Settings& SettingsRecord() = 0;
    virtual PlayerGameState& PlayerGameStateRecord() = 0;
    virtual bool LowMemory() const = 0;
    // The ring of audio sources the notes' drum sounds are scheduled on.
    virtual AudioSourcePool* NoteSourcePool() = 0;
    // The game controller; null when the object has none.
    virtual StagePlayView* Play() = 0;

private:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        Lookup instance = nullptr;
        Lookup live = nullptr;
    };
};
