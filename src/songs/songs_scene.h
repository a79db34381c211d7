// SongsScene: the scene of the library screen (SongsPage) and the main menu's button to it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace engine {
class GameObject;
}

class SongsScene {
public:
    static constexpr const char* NAME = "SongsScene";

    static void Build(engine::Scene& scene);
    static void Register();
    // The SONGS button that opens the scene.
    static void MakeButton(engine::GameObject* parent, glm::vec3 position);
};
