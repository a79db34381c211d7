// SceneManager: scenes registered by name and build index, loaded one at a time. A load asked for
// during a frame happens at step 2 of the next frame: the old scene's objects are destroyed, the
// new scene is built in one batch, then sceneLoaded fires.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // buildIndex < 0 registers a scene outside the build list (galleries, tests).
    static void Register(std::string name, int buildIndex, Builder builder);
    static bool Exists(std::string_view name);
    // The registered scenes' names, in the order they were registered.
    static std::vector<std::string> Names();
    static bool Exists(int buildIndex);
    static int sceneCountInBuildSettings();

    // Deferred to the next frame; an unknown scene logs an error and changes nothing.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    static bool HasPendingLoad() { return pending.has_value(); }

    static Scene& GetActiveScene();
    static Scene& PersistentScene();

    // Step 2 of the frame; returns true when a scene was loaded.
    static bool ProcessPendingLoad();
    // Destroys every object of both scenes and forgets the pending load (shutdown, tests).
    static void UnloadAll();
    static void ClearRegistry();

    // Its public hooks, in the engine context too.
    struct Hooks {
        Event<Scene&> sceneLoaded;
    };
    static inline Event<Scene&>& sceneLoaded = Context<Hooks>().sceneLoaded;

private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    static const Entry* FindEntry(std::string_view name);
    static const Entry* FindEntry(int buildIndex);
    static void DestroyRoots(Scene& scene);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<Entry> registry;
        std::optional<std::string> pending;
        std::unique_ptr<Scene> active;
        std::unique_ptr<Scene> persistent;
    };
    static inline std::vector<Entry>& registry = Context<State>().registry;
    static inline std::optional<std::string>& pending = Context<State>().pending;
    static inline std::unique_ptr<Scene>& active = Context<State>().active;
    static inline std::unique_ptr<Scene>& persistent = Context<State>().persistent;
};

}  // namespace engine
