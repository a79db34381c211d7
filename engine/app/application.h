// Application: the program around the game. Parses the command line, prepares the data
// directory, the resource roots and the preferences, starts the platform subsystems (undoing them
// in reverse when one fails), lets the game register its scenes, and runs the frame loop in a
// window or headless.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app_identity.h"
#include "engine/core/engine_context.h"
#include "engine/core/options.h"

namespace engine {

struct GameDescription {
    // The program's data folder and name (the engine writes none of its own).
    AppIdentity app;
    // Where its packaged resources are, searched in this order (after --resources).
    std::vector<std::filesystem::path> resourceRoots;
    // The line --help opens with.
    std::string title;
    std::string firstScene;
    // Where a run starts when no display was found and no scene was asked for: something that
    // plays by itself and prints what happens, instead of a menu nobody can see.
    std::string noDisplayScene;
    std::function<void(Options&)> defineOptions;          // the game's own command-line options
    std::function<void(const Options&)> registerContent;  // scenes and templates
    std::function<void(const Options&)> started;          // after the first scene load was asked for
    std::function<void()> headlessSummary;                // one line at the end of a headless run
    // A command that runs instead of the game (an import, say): its exit status ends the program.
    std::function<std::optional<int>(const Options&)> runCommand;
};

class Application {
public:
    static int Run(int argc, const char* const* argv, const GameDescription& game);

    static const Options& options() { return current; }
    static bool headless() { return isHeadless; }
    // The scene this run opened with.
    static const std::string& firstScene() { return firstSceneName; }

private:
    static bool StartSubsystems(const Options& options, bool headlessRun);
    static int RunHeadless(const Options& options, const GameDescription& game);
    static int RunWindowed(const Options& options);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        Options current;
        bool isHeadless = false;
        std::string firstSceneName;
    };
    static inline Options& current = Context<State>().current;
    static inline bool& isHeadless = Context<State>().isHeadless;
    static inline std::string& firstSceneName = Context<State>().firstSceneName;
};

}  // namespace engine
