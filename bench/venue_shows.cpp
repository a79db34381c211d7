// The show pieces of the five venues, frame by frame. Each case builds a level scene (the kit, the
// popups, the venue's props and shows) around silent clips, in free play so no chart is read, and
// runs one 1/60 s frame of every component and routine per iteration, with the Effects setting on
// or off: the difference between the two is what the swinging, bobbing and roaming shows cost.
// The "shows" cases build the venue's props and shows alone, to isolate their cost.
// The "drawn" cases also draw each frame offscreen at 1280 x 720 with the software renderer.
// Arguments: level (1 = the garage, for comparison), effects (1 on, 0 off).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/persistence/settings.h"
#include "src/scenes/game_templates.h"
#include "src/scenes/level1_garage_scene.h"
#include "src/scenes/level2_club_scene.h"
#include "src/scenes/level3_party_scene.h"
#include "src/scenes/level4_techno_scene.h"
#include "src/scenes/level5_ibiza_scene.h"
#include "src/scenes/level_kit.h"

namespace {

LevelKit::Venue VenueOf(int level) {
    switch (level) {
        case 2: return Level3PartyScene::Venue();
        case 3: return Level2ClubScene::Venue();
        case 4: return Level4TechnoScene::Venue();
        case 5: return Level5IbizaScene::Venue();
        default: return Level1GarageScene::Venue();
    }
}

struct Venue {
    std::unique_ptr<engine::RenderSystem> render;

    // The whole scene, or with `propsOnly` the venue's backdrop, props and shows alone.
    Venue(int level, bool effects, bool drawn, bool propsOnly = false) {
        engine::Log::SetEcho(false);
        engine::ResetEngineState();
        engine::Resources::SetRoots({DRUMFALL_GENERATED_DIR, DRUMFALL_ASSETS_DIR});
        // The shows alone need no audio: without it the frame is theirs and the engine's bare loop.
        if (!propsOnly) engine::AudioSystem::StartHeadless();
        if (drawn) {
            render = std::make_unique<engine::RenderSystem>();
            engine::Options options;
            options.DefineEngineOptions();
            if (!render->Init(options, true)) std::abort();
            render->SetDrawing(true);
        }
        GameTemplates::RegisterAll();
        LevelKit::RegisterNoteTemplate();
        GameManager* manager = GameManager::Instance();
        manager->gameController->SetGameMode(GameModes::FreePlay);
        manager->gameController->SetCurrentLvl(level);
        manager->settings.SetValue(SettingsValuesNames::Effects, effects);
        LevelKit::PadClips clips;
        for (auto& clip : clips) clip = engine::AudioClip::Create("click", 1, 48000, std::vector<float>(480, 0.5f));
        engine::World::BeginBatch();
        const LevelKit::Venue venue = VenueOf(level);
        if (propsOnly) {
            venue.buildProps(engine::GameObject::Create(venue.controllerName));
        } else {
            LevelKit::BuildObjects(venue, engine::AudioClip::Create("song", 1, 48000, std::vector<float>(48000, 0.0f)),
                                   clips);
        }
        engine::World::EndBatch();
        // Past the first frames: every component started, every show under way, every sprite drawn once.
        for (int frame = 0; frame < 120; ++frame) Frame();
    }
    ~Venue() {
        engine::ResetEngineState();
        if (render) render->Shutdown();
        engine::AudioSystem::StopHeadless();
    }
    void Frame() {
        engine::FrameLoop::Frame(1.0 / 60.0);
        if (render) render->Draw();
    }
};

// The shows alone: the venue's props without the kit, popups or controller.
void BM_VenueShows(benchmark::State& state) {
    Venue venue(static_cast<int>(state.range(0)), state.range(1) != 0, false, true);
    for (auto _ : state) venue.Frame();
}
BENCHMARK(BM_VenueShows)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}})
    ->ArgNames({"level", "effects"})
    ->Unit(benchmark::kNanosecond);

void BM_VenueFrame(benchmark::State& state) {
    Venue venue(static_cast<int>(state.range(0)), state.range(1) != 0, false);
    for (auto _ : state) venue.Frame();
}
BENCHMARK(BM_VenueFrame)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}})
    ->ArgNames({"level", "effects"})
    ->Unit(benchmark::kMicrosecond);

void BM_VenueFrameDrawn(benchmark::State& state) {
    Venue venue(static_cast<int>(state.range(0)), true, true);
    for (auto _ : state) venue.Frame();
    state.counters["draw_calls"] = venue.render->lastDrawCalls();
}
BENCHMARK(BM_VenueFrameDrawn)->DenseRange(1, 5)->ArgName("level")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
