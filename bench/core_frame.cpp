// One engine frame with 10,000 updating components and 1,000 routines waiting on a timer: the
// fixed cost the engine adds to every frame of a busy scene.
#include <benchmark/benchmark.h>

#include "engine/core/frame_loop.h"
#include <chrono>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += engine::Time::deltaTime; }
};

class Sleeper : public engine::Component {
public:
    engine::Routine Sleep() {
        for (;;) co_await engine::Seconds{3600.0};
    }
};

void BM_FrameWithComponentsAndRoutines(benchmark::State& state) {
    engine::ResetEngineState();
    const int components = static_cast<int>(state.range(0));
    for (int i = 0; i < components; ++i) engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    for (int i = 0; i < 1000; ++i) {
        auto* sleeper = engine::GameObject::Create("Sleeper")->AddComponent<Sleeper>();
        sleeper->StartRoutine(sleeper->Sleep());
    }
    engine::FrameLoop::Frame(1.0 / 60.0);  // first frame runs every Start
    double totalNs = 0.0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        engine::FrameLoop::Frame(1.0 / 60.0);
        totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["ns_per_component"] = totalNs / (static_cast<double>(state.iterations()) * components);
    engine::ResetEngineState();
}
BENCHMARK(BM_FrameWithComponentsAndRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
