#include "engine/resources/templates.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

static std::map<std::string, Templates::Builder, std::less<>>& Registry() {
    static std::map<std::string, Templates::Builder, std::less<>> registry;
    return registry;
}

void Templates::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

bool Templates::Exists(std::string_view name) { return Registry().find(name) != Registry().end(); }

GameObject* Templates::Instantiate(std::string_view name, GameObject* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error(Log::Cat("template not found: ", name));
        return nullptr;
    }
    const size_t slash = name.rfind('/');
    std::string rootName(slash == std::string_view::npos ? name : name.substr(slash + 1));
    World::BeginBatch();
    GameObject* root = GameObject::Create(rootName, parent);
    Builder builder = it->second;
    builder(*root);
    World::EndBatch();
    return root;
}

}  // namespace engine
