// CPU per frame in a 1920 x 1080 window on a machine without a GPU: the game program beside this
// benchmark runs the main menu, or a demo stage of each level, in a window with
// LIBGL_ALWAYS_SOFTWARE=1 (OpenGL would be Mesa's llvmpipe, what a machine without a GPU has). It
// runs twice, to frame FIRST and to frame LAST, and the difference of the two runs' CPU time (user
// and system, every thread of the process) over LAST - FIRST is the cost of one frame once the
// scene has loaded and its intro is over. Start-up and loading cancel out. The counters give the
// mean, the least and the median of the iterations, and the peak resident memory of the longer run.
//
// Needs a display: run it under xvfb-run (tools/frame-cost does, with the screen it needs).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int FIRST = 150;
constexpr int LAST = 450;
constexpr const char* WINDOW = "1920x1080";

std::filesystem::path GameProgram() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "drumfall"; }

struct RunCost {
    double cpuSeconds = -1.0;
    double wallSeconds = 0.0;
    long peakKib = 0;
};

// Runs the game in a window for `frames` frames with `args`; its CPU and wall time.
RunCost Run(const std::vector<std::string>& args, int frames, const std::filesystem::path& data) {
    const std::string program = GameProgram().string();
    std::vector<std::string> all = {"--data-dir", data.string(), "--frames", std::to_string(frames), "--window", WINDOW};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (FILE* null = freopen("/dev/null", "w", stdout)) (void)null;
        if (FILE* null = freopen("/dev/null", "w", stderr)) (void)null;
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    RunCost cost;
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cost.peakKib = usage.ru_maxrss;
    return cost;
}

void MeasureFrames(benchmark::State& state, const std::vector<std::string>& args) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const auto data = std::filesystem::temp_directory_path() / ("drumfall-bench-frames-" + std::to_string(getpid()));
    double cpu = 0.0, wall = 0.0;
    long peakKib = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const RunCost shorter = Run(args, FIRST, data);
        std::filesystem::remove_all(data);
        const RunCost longer = Run(args, LAST, data);
        if (shorter.cpuSeconds < 0.0 || longer.cpuSeconds < 0.0) {
            state.SkipWithError("the game did not run in a window");
            break;
        }
        const double perFrame = (longer.cpuSeconds - shorter.cpuSeconds) / (LAST - FIRST);
        state.SetIterationTime(perFrame);
        frames.push_back(perFrame);
        peakKib = std::max(peakKib, longer.peakKib);
        cpu += perFrame;
        wall += (longer.wallSeconds - shorter.wallSeconds) / (LAST - FIRST);
    }
    std::filesystem::remove_all(data);
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = cpu / runs * 1000.0;
    state.counters["wall_ms_per_frame"] = wall / runs * 1000.0;
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        state.counters["cpu_ms_min"] = frames.front() * 1000.0;
        state.counters["cpu_ms_median"] = frames[frames.size() / 2] * 1000.0;
    }
    state.counters["peak_rss_mib"] = static_cast<double>(peakKib) / 1024.0;
}

// The menu draws its random "rate us" popup after the intro about one time in five; the seeds
// fix which: seed 3 shows the menu alone, seed 1 the menu under the popup. The draw follows the
// game's random sequence, so a change in what consumes it can swap them: a window's
// `--screenshot` at frame LAST shows which.
void BM_MainMenuFrame(benchmark::State& state) { MeasureFrames(state, {"--scene", "MainMenuScene", "--seed", "3"}); }
BENCHMARK(BM_MainMenuFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainMenuUnderPopupFrame(benchmark::State& state) {
    MeasureFrames(state, {"--scene", "MainMenuScene", "--seed", "1"});
}
BENCHMARK(BM_MainMenuUnderPopupFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A demo stage of a level: the stage plays itself, notes falling and pads hit.
void BM_StageFrame(benchmark::State& state) {
    MeasureFrames(state, {"--level", std::to_string(state.range(0)), "--stage", "1", "--mode", "demo", "--seed", "2"});
}
BENCHMARK(BM_StageFrame)
    ->ArgName("level")
    ->DenseRange(1, 5)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
