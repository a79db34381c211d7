#include "engine/render/gpu_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {

constexpr int PROBE_TIMEOUT_MS = 3000;  // a driver that takes longer is not worth waiting for

bool Truthy(const char* value) {
    if (!value) return false;
    const std::string_view v(value);
    return v == "1" || v == "true" || v == "TRUE" || v == "yes";
}

}  // namespace

bool GpuProbe::IsSoftwareName(std::string_view renderer) {
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast", "lavapipe"}) {
        if (renderer.find(software) != std::string_view::npos) return true;
    }
    return false;
}

std::optional<bool> GpuProbe::SoftwareByEnvironment(const Lookup& variable, const Exists& deviceExists) {
    if (Truthy(variable("LIBGL_ALWAYS_SOFTWARE"))) return true;
    if (const char* gallium = variable("GALLIUM_DRIVER"); gallium && IsSoftwareName(gallium)) return true;
    // Without a render node, a card or the proprietary driver's control device, no GL driver has
    // a GPU to draw with and falls back to its CPU rasteriser.
    for (const char* device : {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/dri/card1", "/dev/nvidiactl"}) {
        if (deviceExists(device)) return std::nullopt;
    }
    return true;
}

bool GpuProbe::GlDrawsOnCpu() {
    const std::optional<bool> known = SoftwareByEnvironment(
        [](const char* name) { return std::getenv(name); },
        [](const char* path) {
            std::error_code error;
            return std::filesystem::exists(path, error);
        });
    if (known) return *known;
    const std::string name = AskProbe();
    if (name.empty()) return false;
    Log::Info(Log::Cat("renderer: OpenGL here is ", name));
    return IsSoftwareName(name);
}

std::string GpuProbe::AskProbe() {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) variables.emplace_back(*e);
    variables.push_back(std::string(PROBE_VARIABLE) + "=1");
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    char* argv[] = {program.data(), nullptr};
    pid_t child = -1;
    const bool started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string name;
    if (started) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PROBE_TIMEOUT_MS);
        char buffer[256];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd wait{out[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            name.append(buffer, static_cast<size_t>(got));
            if (name.size() > 1024) break;
        }
        kill(child, SIGKILL);  // gone already when it answered; a hung driver must not linger
        waitpid(child, nullptr, 0);
    }
    close(out[0]);
    if (const size_t end = name.find('\n'); end != std::string::npos) name.resize(end);
    return name;
}

bool GpuProbe::RunIfProbe() {
    if (!Truthy(std::getenv(PROBE_VARIABLE))) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return true;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
        if (name) std::printf("%s\n", reinterpret_cast<const char*>(name));
        std::fflush(stdout);
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return true;
}

}  // namespace engine
