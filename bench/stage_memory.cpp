// Peak resident memory of a whole stage: the game program beside this benchmark plays a HARD stage
// headless with the perfect scripted player (the song from its stage start to the end), and its
// peak resident set is read back from the kernel when it exits. Stage 1 of every level, and stage 4
// of level 5, which has the longest song: stages 1 and 4 start at the song's beginning and well
// inside it, so the two show whether memory grows with the length of the song. Each run has a
// fresh data folder of its own. Counters in MiB; the time is the child's wall time.
//
// BM_LevelLoad times the same program from start to a level's scene loaded and its first two
// frames run, less the time the program takes to start and run two frames of its first scene:
// what loading a level costs the main thread (a headless run has no other thread that waits).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path GameProgram() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "drumfall"; }

// A fresh data folder of this benchmark's own (parallel runs never share one), gone at the end.
struct DataFolder {
    std::filesystem::path path;
    explicit DataFolder(const char* what) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(what) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~DataFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
    void Empty() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) std::filesystem::remove_all(entry, error);
    }
};

// Runs the game with `args`; the peak resident set in KiB, or -1 when it could not run.
long RunAndMeasure(const std::vector<std::string>& args) {
    const std::string program = GameProgram().string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The game's own log is not what is measured.
        if (FILE* null = freopen("/dev/null", "w", stdout)) (void)null;
        if (FILE* null = freopen("/dev/null", "w", stderr)) (void)null;
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void BM_StagePeakMemory(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    const std::string stage = std::to_string(state.range(1));
    const DataFolder data("drumfall-bench-memory");
    std::vector<long> peaks;
    for (auto _ : state) {
        data.Empty();
        const auto started = std::chrono::steady_clock::now();
        const long kib = RunAndMeasure({"--headless", "--data-dir", data.path.string(), "--level", level, "--stage", stage,
                                        "--difficulty", "hard", "--autoplay", "perfect", "--seconds", "400"});
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (kib < 0) {
            state.SkipWithError("the game did not run to the end of the stage");
            return;
        }
        peaks.push_back(kib);
    }
    std::sort(peaks.begin(), peaks.end());
    state.counters["peak_rss_mib"] = static_cast<double>(peaks.back()) / 1024.0;
    state.counters["peak_rss_min_mib"] = static_cast<double>(peaks.front()) / 1024.0;
    state.counters["peak_rss_median_mib"] = static_cast<double>(peaks[peaks.size() / 2]) / 1024.0;
}
BENCHMARK(BM_StagePeakMemory)
    ->ArgNames({"level", "stage"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({4, 1})
    ->Args({5, 1})
    ->Args({5, 4})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double WallSeconds(const std::vector<std::string>& args, const std::filesystem::path& data) {
    std::vector<std::string> all = {"--headless", "--data-dir", data.string(), "--frames", "2"};
    all.insert(all.end(), args.begin(), args.end());
    const auto started = std::chrono::steady_clock::now();
    if (RunAndMeasure(all) < 0) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void BM_LevelLoad(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    const DataFolder data("drumfall-bench-level-load");
    double best = 1e9;
    for (auto _ : state) {
        const double start = WallSeconds({}, data.path);
        const double load = WallSeconds({"--level", level, "--stage", "1", "--difficulty", "hard"}, data.path);
        if (start < 0.0 || load < 0.0) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(std::max(0.0, load - start));
        best = std::min(best, load - start);
    }
    state.counters["best_ms"] = best * 1000.0;
}
BENCHMARK(BM_LevelLoad)->ArgNames({"level"})->DenseRange(1, 5)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
