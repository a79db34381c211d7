// Scene: a named set of root objects. One scene is active at a time; a second, persistent scene
// holds the objects marked DontDestroyOnLoad.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scene {
public:
    Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}

    std::string name;
    int buildIndex;

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view rootName) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class World;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
