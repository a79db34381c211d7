// One UpdateNotes with 64 notes in flight: every note moved, its schedule and fade checked.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "src/chart/drum.h"
#include "src/chart/notes_controller.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/scenes/game_templates.h"
#include "src/scenes/level_scene_stub.h"

namespace {

constexpr int NOTES = 64;

void BM_UpdateNotes64(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::ResetEngineState();
    engine::AudioSystem::StartHeadless();
    GameTemplates::RegisterAll();
    GameManager::Instance()->gameController->SetGameMode(GameModes::FreePlay);
    LevelSceneStub::PadClips clips;
    for (auto& clip : clips) clip = engine::AudioClip::Create("click", 1, 48000, std::vector<float>(480, 0.5f));
    engine::World::BeginBatch();
    LevelSceneStub::BuildObjects(engine::AudioClip::Create("song", 1, 48000, std::vector<float>(48000, 0.0f)), clips);
    engine::World::EndBatch();
    engine::FrameLoop::Frame(1.0 / 60.0);  // Start of every component: the pool makes its notes

    NotesController* notes = engine::FindObjectOfType<NotesController>();
    // 64 notes due between 10 and 12 s; at 9.5 s those due by 10.5 s have their sounds scheduled
    // and none has started to fade, so every later call does the same work.
    for (int k = 0; k < NOTES; ++k) {
        const float end = 10.0f + 2.0f * static_cast<float>(k) / NOTES;
        const int pad = k % 6;
        notes->AddElementToList(std::make_shared<Drum>(pad, k, end - 2.0f, end));
    }
    notes->UpdateNotes(9.5, 9.5f);
    for (auto _ : state) {
        notes->UpdateNotes(9.5, 9.5f);
        benchmark::ClobberMemory();
    }
    state.counters["notes"] = static_cast<double>(notes->noteList.size());
    engine::ResetEngineState();
    engine::AudioSystem::StopHeadless();
}

}  // namespace

BENCHMARK(BM_UpdateNotes64)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
