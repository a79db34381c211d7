#include "engine/app/application.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/frame_loop.h"
#include "engine/app/headless_driver.h"
#include "engine/render/gpu_probe.h"
#include "engine/app/window.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_status.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services_subsystem.h"
#include "engine/render/render_system.h"
#include "engine/resources/preferences.h"
#include "engine/resources/resources.h"

namespace engine {

namespace fs = std::filesystem;

// Headless runs without --frames or --seconds stop here, so a run never hangs a script.
static constexpr double HEADLESS_DEFAULT_LIMIT_SECONDS = 600.0;

static std::vector<fs::path> ResourceRoots(const Options& options, const GameDescription& game) {
    std::vector<fs::path> roots;
    if (options.Has("resources")) roots.emplace_back(options.Get("resources"));
    roots.insert(roots.end(), game.resourceRoots.begin(), game.resourceRoots.end());
    return roots;
}

bool Application::StartSubsystems(const Options& options, bool headlessRun) {
    std::vector<std::unique_ptr<Subsystem>> wanted;
    wanted.push_back(std::make_unique<Window>());
    wanted.push_back(std::make_unique<RenderSystem>());
    wanted.push_back(std::make_unique<AudioSystem>());
    wanted.push_back(std::make_unique<platform::PlatformServicesSubsystem>());
    for (auto& subsystem : wanted) {
        if (!subsystem->Init(options, headlessRun)) {
            Log::Error(Log::Cat("could not start the ", subsystem->Name()));
            FrameLoop::ShutdownSubsystems();
            return false;
        }
        FrameLoop::AddSubsystem(std::move(subsystem));
    }
    return true;
}

int Application::Run(int argc, const char* const* argv, const GameDescription& game) {
    if (GpuProbe::RunIfProbe()) return 0;  // a throwaway copy that only names the GL driver
    AppIdentity::Set(game.app);
    Options options;
    options.DefineEngineOptions();
    AudioSystem::DefineOptions(options);
    if (game.defineOptions) game.defineOptions(options);
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "%s: %s\n(see --help)\n", argv[0], error.c_str());
        return 2;
    }
    if (options.Has("help")) {
        std::printf("%s - %s\n\n%s", argv[0], game.title.c_str(), options.Help(argv[0]).c_str());
        return 0;
    }
    current = options;
    Log::SetEchoLevel(options.Has("verbose") ? LogLevel::Debug : Log::DEFAULT_ECHO_LEVEL);
    const fs::path dataDir = options.Has("data-dir") ? fs::path(options.Get("data-dir")) : DefaultDataDirectory();
    if (options.Has("get-pref")) {
        Log::SetEcho(false);
        Preferences::Load(dataDir, Preferences::Access::ReadOnly);
        const std::string key = options.Get("get-pref");
        if (!Preferences::HasKey(key)) return 1;
        std::printf("%s\n", Preferences::GetString(key).c_str());
        return 0;
    }
    if (game.runCommand) {
        if (std::optional<int> status = game.runCommand(options)) return *status;
    }

    const uint64_t seed = options.Has("seed")
                              ? static_cast<uint64_t>(options.GetInt("seed", 0))
                              : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::Seed(seed);
    Resources::SetRoots(ResourceRoots(options, game));
    isHeadless = options.Has("headless") || !DisplayAvailable();
    if (!options.Has("headless") && isHeadless) Log::Info("no display found: running headless");
    Preferences::Load(dataDir);
    // A script that named the folder wants what it runs saved there; playing on unsaved would
    // report success for a run whose results are lost.
    if (Preferences::FolderBusy() && isHeadless && options.Has("data-dir")) {
        std::fprintf(stderr, "%s: another copy of the game is using %s\n", argv[0], dataDir.c_str());
        return 2;
    }
    if (const std::string refused = isHeadless ? RenderSystem::CheckHeadlessSize(options) : ""; !refused.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], refused.c_str());
        return 2;
    }
    if (!StartSubsystems(options, isHeadless)) return 1;

    if (game.registerContent) game.registerContent(options);
    const bool displayMissing = isHeadless && !options.Has("headless");
    const std::string fallback = displayMissing && !game.noDisplayScene.empty() ? game.noDisplayScene : game.firstScene;
    const std::string first = options.Get("scene", fallback);
    firstSceneName = first;
    if (!SceneManager::Exists(first)) {
        std::string names;
        for (const std::string& name : SceneManager::Names()) {
            if (!names.empty()) names += ", ";
            names += name;
        }
        std::fprintf(stderr, "%s: --scene %s: expected one of %s\n", argv[0], first.c_str(), names.c_str());
        FrameLoop::ShutdownSubsystems();
        return 2;
    }
    SceneManager::LoadScene(first);
    if (game.started) game.started(options);

    const int code = isHeadless ? RunHeadless(options, game) : RunWindowed(options);
    World::Reset();
    FrameLoop::ShutdownSubsystems();  // writes the screenshot, closes the recording
    if (code == 0 && RunStatus::failed()) {
        // Said already when errors reach the terminal; said once either way.
        if (!Log::Echoes(LogLevel::Error)) std::fprintf(stderr, "%s: %s\n", argv[0], RunStatus::firstFailure().c_str());
        return 1;
    }
    return code;
}

int Application::RunHeadless(const Options& options, const GameDescription& game) {
    HeadlessDriver driver;
    const long long frameLimit = options.GetInt("frames", -1);
    const double secondsLimit = options.GetDouble("seconds", frameLimit < 0 ? HEADLESS_DEFAULT_LIMIT_SECONDS : -1.0);
    while (!FrameLoop::QuitRequested()) {
        if (frameLimit >= 0 && driver.framesRun() >= frameLimit) break;
        if (secondsLimit >= 0 && driver.framesRun() * driver.step() >= secondsLimit - 1e-9) break;
        driver.Step();
    }
    Log::Info(Log::Cat("headless run: ", driver.framesRun(), " frames, ", Time::realtimeSinceStartup, " s, scene '",
                       SceneManager::GetActiveScene().name, "'"));
    if (game.headlessSummary) game.headlessSummary();
    return 0;
}

int Application::RunWindowed(const Options& options) {
    const long long frameLimit = options.GetInt("frames", -1);
    const double secondsLimit = options.GetDouble("seconds", -1.0);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    long long frames = 0;
    // A floor on the frame period so a run without vsync does not spin a core at full speed.
    constexpr double MIN_FRAME_SECONDS = 1.0 / 240.0;
    // A hidden or minimised window draws nothing and so has no vsync to wait for: its frames (the
    // game and its music go on) come at a slow, steady pace instead.
    constexpr double HIDDEN_FRAME_SECONDS = 1.0 / 30.0;
    while (!FrameLoop::QuitRequested()) {
        if (frameLimit >= 0 && frames >= frameLimit) break;
        if (secondsLimit >= 0 && Time::realtimeSinceStartup >= secondsLimit) break;
        const RenderSystem* render = RenderSystem::Current();
        const double floor = render && !render->visible() ? HIDDEN_FRAME_SECONDS : MIN_FRAME_SECONDS;
        uint64_t now = SDL_GetPerformanceCounter();
        double delta = static_cast<double>(now - last) / frequency;
        if (delta < floor) {
            std::this_thread::sleep_for(std::chrono::duration<double>(floor - delta));
            now = SDL_GetPerformanceCounter();
            delta = static_cast<double>(now - last) / frequency;
        }
        last = now;
        FrameLoop::Frame(delta);
        ++frames;
    }
    return 0;
}

}  // namespace engine
