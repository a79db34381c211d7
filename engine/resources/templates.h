// Templates: packaged object templates ("Audio/AudioManager/AudioManager", the note, ...) are
// builder functions registered by name. Instantiate builds one in a batch, so its components'
// Awake sees the whole hierarchy.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;

    static void Register(std::string name, Builder builder);
    static bool Exists(std::string_view name);
    // The root is named after the last part of the template's name. Unknown names log an error
    // and return null.
    static GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
};

}  // namespace engine
