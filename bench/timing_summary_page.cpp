// Building the timing page of the end-of-stage summary for a long stage: 400 judged taps and 20
// missed notes over six pads, laid out as the page's labels and the graph's dots. "Build" makes
// the page's objects and fills them (its first showing); "Refill" fills a page already built (a
// later stage's summary), reusing its dots; "BuildAndDraw" adds the frame that first shows it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/options.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "src/practice/timing_results.h"
#include "src/practice/timing_summary_page.h"

namespace {

TimingResults LongStage() {
    TimingResults results;
    for (int k = 0; k < 400; ++k) {
        const double error = ((k * 37) % 300) - 200.0;
        results.AddHit(k % 6, k * 0.4, error,
                       error < -154 ? TimingResults::Kind::Brilliant : TimingResults::Kind::Perfect);
        results.SetCombo(k % 90);
    }
    for (int k = 0; k < 20; ++k) results.AddMissedNote(k % 6, k * 7.9);
    return results;
}

struct Stage {
    std::unique_ptr<engine::RenderSystem> render = std::make_unique<engine::RenderSystem>();
    Stage() {
        engine::Log::SetEcho(false);
        engine::ResetEngineState();
        engine::Resources::SetRoots({DRUMFALL_ASSETS_DIR});
        engine::Options options;
        options.DefineEngineOptions();
        if (!render->Init(options, true)) std::abort();
        engine::Camera::Create();
    }
    ~Stage() {
        engine::ResetEngineState();
        render->Shutdown();
    }
};

void BM_BuildTimingPage(benchmark::State& state) {
    Stage stage;
    const TimingResults results = LongStage();
    for (auto _ : state) {
        engine::GameObject* holder = engine::GameObject::Create("EndGamePopup");
        engine::GameObject* normal = engine::GameObject::Create("Normal", holder);
        TimingSummaryPage* page = TimingSummaryPage::Build(holder, normal, nullptr);
        page->Fill(results, 97.5);
        state.counters["dots"] = static_cast<double>(page->dotsUsed);
        state.PauseTiming();
        engine::ResetEngineState();
        engine::Camera::Create();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTimingPage)->Unit(benchmark::kMillisecond);

// The same with the frame that shows it drawn, sprites and labels rasterised the first time.
void BM_BuildAndDrawTimingPage(benchmark::State& state) {
    Stage stage;
    stage.render->SetDrawing(true);
    const TimingResults results = LongStage();
    for (auto _ : state) {
        engine::GameObject* holder = engine::GameObject::Create("EndGamePopup");
        TimingSummaryPage* page =
            TimingSummaryPage::Build(holder, engine::GameObject::Create("Normal", holder), nullptr);
        page->Fill(results, 97.5);
        page->ShowPage(true);
        stage.render->Draw();
        state.PauseTiming();
        engine::ResetEngineState();
        engine::Camera::Create();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndDrawTimingPage)->Unit(benchmark::kMillisecond);

void BM_RefillTimingPage(benchmark::State& state) {
    Stage stage;
    const TimingResults results = LongStage();
    engine::GameObject* holder = engine::GameObject::Create("EndGamePopup");
    TimingSummaryPage* page = TimingSummaryPage::Build(holder, engine::GameObject::Create("Normal", holder), nullptr);
    page->Fill(results, 97.5);
    for (auto _ : state) page->Fill(results, 97.5);
}
BENCHMARK(BM_RefillTimingPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
