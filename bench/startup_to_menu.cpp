// Start to the main menu in a window: the game program beside this benchmark is started as a
// player starts it (a window, the default sponsor-break service, a fresh data folder, warm caches
// after the first run), and the time from starting it to the log line of the main menu's scene
// load is read off its output. The splash's logo takes LOGO_HALF seconds before it asks for the
// menu; the beyond_splash_ms counter is what start-up adds to that. Needs a display: run it under
// xvfb-run on a machine without one.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr double LOGO_HALF = 0.6;  // half the splash logo's clip: the menu is asked for then

std::filesystem::path GameProgram() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "drumfall"; }

// Seconds from starting the game until it logs `line`; negative when it never does.
double SecondsUntilLine(const std::filesystem::path& data, const std::string& line) {
    int out[2];
    if (pipe(out) != 0) return -1.0;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return -1.0;
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        const std::string program = GameProgram().string();
        const std::string dir = data.string();
        execl(program.c_str(), program.c_str(), "--seconds", "3", "--data-dir", dir.c_str(), nullptr);
        _exit(127);
    }
    close(out[1]);
    FILE* log = fdopen(out[0], "r");
    double seconds = -1.0;
    char buffer[1024];
    while (seconds < 0.0 && fgets(buffer, sizeof buffer, log)) {
        if (std::string(buffer).find(line) != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
    }
    kill(child, SIGTERM);
    fclose(log);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

void BM_StartToMainMenu(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const auto data = std::filesystem::temp_directory_path() / "drumfall-bench-startup";
    std::filesystem::remove_all(data);
    SecondsUntilLine(data, "Scene loaded: MainMenuScene");  // warms the caches
    double total = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const double seconds = SecondsUntilLine(data, "Scene loaded: MainMenuScene");
        if (seconds < 0.0) {
            state.SkipWithError("the main menu never loaded");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["beyond_splash_ms"] = (mean - LOGO_HALF) * 1000.0;
}
BENCHMARK(BM_StartToMainMenu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
