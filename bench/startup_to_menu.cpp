// Start to the main menu in a window: the game program beside this benchmark is started as a
// player starts it (a window, the default sponsor-break service, a fresh data folder of its own,
// warm caches after the first run), and the time from starting it to the moment the main menu's
// first frame is on the screen is read off the scene signal the game writes to a pipe (see
// SceneShownSignal), whatever its log shows. The splash's logo takes LOGO_HALF seconds before it
// asks for the menu; the beyond_splash counters are what start-up adds to that. Needs a display:
// run it under xvfb-run on a machine without one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/scene_shown_signal.h"

namespace {

constexpr double LOGO_HALF = 0.6;  // half the splash logo's clip: the menu is asked for then
constexpr const char* MENU = "MainMenuScene";
constexpr int GIVE_UP_MS = 20000;

std::filesystem::path GameProgram() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "drumfall"; }

// A fresh data folder of this run's own, gone when the run ends.
struct DataFolder {
    std::filesystem::path path;
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "drumfall-bench-startup-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~DataFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};

// Seconds from starting the game until it reports `scene` shown; negative when it never does.
double SecondsUntilShown(const std::string& scene) {
    DataFolder data;
    if (data.path.empty()) return -1.0;
    int signal[2];
    if (pipe2(signal, O_CLOEXEC) != 0) return -1.0;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return -1.0;
    if (child == 0) {
        // The write end crosses the exec under a number of its own, without close-on-exec.
        const int fd = dup(signal[1]);
        setenv(engine::SceneShownSignal::VARIABLE, std::to_string(fd).c_str(), 1);
        if (FILE* null = freopen("/dev/null", "w", stdout)) (void)null;
        if (FILE* null = freopen("/dev/null", "w", stderr)) (void)null;
        const std::string program = GameProgram().string();
        const std::string dir = data.path.string();
        execl(program.c_str(), program.c_str(), "--seconds", "3", "--data-dir", dir.c_str(), nullptr);
        _exit(127);
    }
    close(signal[1]);
    double seconds = -1.0;
    std::string lines;
    char buffer[256];
    while (seconds < 0.0) {
        pollfd wait{signal[0], POLLIN, 0};
        if (poll(&wait, 1, GIVE_UP_MS) <= 0) break;
        const ssize_t got = read(signal[0], buffer, sizeof buffer);
        if (got <= 0) break;
        lines.append(buffer, static_cast<size_t>(got));
        if (lines.find(scene + "\n") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    kill(child, SIGTERM);
    close(signal[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

void BM_StartToMainMenu(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    SecondsUntilShown(MENU);  // warms the caches
    std::vector<double> runs;
    for (auto _ : state) {
        const double seconds = SecondsUntilShown(MENU);
        if (seconds < 0.0) {
            state.SkipWithError("the main menu was never shown");
            return;
        }
        state.SetIterationTime(seconds);
        runs.push_back(seconds);
    }
    std::sort(runs.begin(), runs.end());
    double total = 0.0;
    for (double s : runs) total += s;
    state.counters["beyond_splash_ms"] = (total / static_cast<double>(runs.size()) - LOGO_HALF) * 1000.0;
    state.counters["beyond_splash_min_ms"] = (runs.front() - LOGO_HALF) * 1000.0;
    state.counters["beyond_splash_median_ms"] = (runs[runs.size() / 2] - LOGO_HALF) * 1000.0;
}
BENCHMARK(BM_StartToMainMenu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
