#include "engine/core/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    for (auto& e : registry) {
        if (e.name == name) {
            e = {std::move(name), buildIndex, std::move(builder)};
            return;
        }
    }
    registry.push_back({std::move(name), buildIndex, std::move(builder)});
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) {
    for (const auto& e : registry) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(int buildIndex) {
    if (buildIndex < 0) return nullptr;
    for (const auto& e : registry) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

bool SceneManager::Exists(std::string_view name) { return FindEntry(name) != nullptr; }
bool SceneManager::Exists(int buildIndex) { return FindEntry(buildIndex) != nullptr; }

int SceneManager::sceneCountInBuildSettings() {
    int count = 0;
    for (const auto& e : registry) count += e.buildIndex >= 0;
    return count;
}

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> names;
    for (const Entry& entry : registry) names.push_back(entry.name);
    return names;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!FindEntry(name)) {
        Log::Error(Log::Cat("Scene '", name, "' couldn't be loaded: it is not registered"));
        return false;
    }
    pending = std::string(name);
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    const Entry* e = FindEntry(buildIndex);
    if (!e) {
        Log::Error(Log::Cat("Scene with build index ", buildIndex, " couldn't be loaded: it is not registered"));
        return false;
    }
    pending = e->name;
    return true;
}

Scene& SceneManager::GetActiveScene() {
    if (!active) active = std::make_unique<Scene>("Untitled", -1);
    return *active;
}

Scene& SceneManager::PersistentScene() {
    if (!persistent) persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *persistent;
}

void SceneManager::DestroyRoots(Scene& scene) {
    // Roots are destroyed from the last; each removal takes itself out of the list.
    while (!scene.roots_.empty()) World::DestroyImmediate(scene.roots_.back().get());
}

bool SceneManager::ProcessPendingLoad() {
    if (!pending) return false;
    const Entry* entry = FindEntry(*pending);
    pending.reset();
    if (!entry) return false;
    Builder builder = entry->builder;  // the builder may register scenes itself
    std::string name = entry->name;
    int index = entry->buildIndex;

    if (active) DestroyRoots(*active);
    active = std::make_unique<Scene>(name, index);
    World::BeginBatch();
    builder(*active);
    World::EndBatch();
    Log::Info(Log::Cat("Scene loaded: ", name));
    sceneLoaded.Invoke(*active);
    return true;
}

void SceneManager::UnloadAll() {
    pending.reset();
    if (active) DestroyRoots(*active);
    if (persistent) DestroyRoots(*persistent);
    active.reset();
    persistent.reset();
}

void SceneManager::ClearRegistry() { registry.clear(); }

}  // namespace engine
