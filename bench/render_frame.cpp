// One frame drawn offscreen at 1280 x 720 by the software renderer: 500 sprites of the game's art
// (a tenth of them turned, some see-through) and 50 outlined labels. Reports the time per frame.
// The "changing labels" case rewrites every label each frame, as score counters do.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/resources/resources.h"

using namespace engine;

namespace {

constexpr int SPRITES = 500;
constexpr int LABELS = 50;

// Both benchmarks build one of these before their timed loop, so loading the art, creating the
// objects and the costly first frame stay out of the measured time.
struct Stage {
    std::unique_ptr<RenderSystem> render = std::make_unique<RenderSystem>();
    std::vector<Text*> labels;

    Stage() {
        Log::SetEcho(false);
        ResetEngineState();
        Resources::SetRoots({DRUMFALL_ASSETS_DIR});
        Options options;
        options.DefineEngineOptions();
        if (!render->Init(options, true)) std::abort();
        render->SetDrawing(true);
        // The fixed seed gives the same layout in each run, so timings can be compared. Adding,
        // removing or moving a Random call shifts the values drawn after it and so changes the
        // picture being measured.
        Random::Seed(3);
        Camera::Create();
        const char* art[] = {"sprites/pad_kick", "sprites/pad_snare", "sprites/pad_hihat", "sprites/note",
                             "sprites/star"};
        for (int i = 0; i < SPRITES; ++i) {
            GameObject* object = GameObject::Create("Sprite");
            object->transform.localPosition = {Random::Range(-8.5f, 8.5f), Random::Range(-4.6f, 4.6f), 0.0f};
            object->transform.localScale = glm::vec3(Random::Range(0.4f, 1.0f));
            // Of the 500 sprites, 50 are turned. A multiple of 10 is also a multiple of 5, so each
            // turned sprite uses art[0]. Every fourth sprite is see-through, 125 in all, and 25 of
            // those are turned as well.
            if (i % 10 == 0) object->transform.SetLocalEulerAngles({0.0f, 0.0f, Random::Range(0.0f, 360.0f)});
            auto* renderer = object->AddComponent<SpriteRenderer>();
            renderer->SetSprite(art[i % 5]);
            renderer->sortingOrder = i % 3;
            if (i % 4 == 0) renderer->color.a = 0.6f;
        }
        for (int i = 0; i < LABELS; ++i) {
            GameObject* object = GameObject::Create("Label");
            object->transform.localPosition = {Random::Range(-7.0f, 7.0f), Random::Range(-4.5f, 4.5f), -1.0f};
            auto* text = object->AddComponent<Text>();
            text->text = "Score " + std::to_string(i * 1000);
            text->fontSize = 0.35f;
            text->sortingOrder = 5;
            object->AddComponent<Outline>();
            labels.push_back(text);
        }
        render->Draw();  // the first frame rasterises every sprite and label once
    }
    // The members outlive this body, so the renderer still exists while the engine state is reset,
    // and is shut down after that.
    ~Stage() {
        ResetEngineState();
        render->Shutdown();
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) stage.render->Draw();
    state.counters["draw_calls"] = stage.render->lastDrawCalls();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void BM_RenderFrameChangingLabels(benchmark::State& state) {
    Stage stage;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The rewriting is timed along with the drawing. Label 0 reads "Score 10" in frame 1 and
        // "Score 20" in frame 2, so each label's text differs from its last. Labels 10 to 49 show
        // in one frame the strings that labels 0 to 39 show in the next.
        for (size_t i = 0; i < stage.labels.size(); ++i)
            stage.labels[i]->text = "Score " + std::to_string(frame * 10 + i);
        stage.render->Draw();
    }
}
BENCHMARK(BM_RenderFrameChangingLabels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
