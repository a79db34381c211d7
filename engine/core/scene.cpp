#include "engine/core/scene.h"

namespace engine {

GameObject* Scene::FindRoot(std::string_view rootName) const {
    for (const auto& root : roots_) {
        if (root->name == rootName && !root->IsDestroyQueued()) return root.get();
    }
    return nullptr;
}

}  // namespace engine
