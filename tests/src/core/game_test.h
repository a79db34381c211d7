// GameTest: EngineTest plus what the game needs to run: its templates, the null audio device (so
// the DSP clock advances as the driver steps frames) and fresh static bookkeeping.
#pragma once

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_system.h"
#include "src/core/events_log.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/localization/localization_manager.h"
#include "src/scenes/game_templates.h"
#include "src/scoring/score_controller.h"
#include "tests/support/engine_test.h"

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        audio = &engine::AudioSystem::StartHeadless();
        GameTemplates::RegisterAll();
        // Each test's resource roots hold their own string files, read at the first lookup.
        LocalizationManager::Reset();
        ScoreController::ResetAll();
        EventsLog::ResetCounts();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::AudioSystem::StopHeadless();
    }

    engine::AudioSystem* audio = nullptr;
    GameManager* manager() { return GameManager::Instance(); }
    GameController* controller() { return GameManager::Instance()->gameController; }
};
