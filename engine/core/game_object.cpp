#include "engine/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string objectName, Scene* owningScene, GameObject* parentObject)
    : name(std::move(objectName)), scene_(owningScene), parent_(parentObject) {
    activeInHierarchy_ = parent_ ? parent_->activeInHierarchy_ : true;
}

GameObject::~GameObject() {
    // Children go first so none of them outlives its parent's transform.
    while (!children_.empty()) children_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Scene* scene = parent ? parent->scene_ : &SceneManager::GetActiveScene();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene, parent));
    GameObject* object = owned.get();
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        scene->roots_.push_back(std::move(owned));
    }
    return object;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    World::Register(c);  // inside a batch this only queues the component's Awake
    if (!c->pendingAwake_ && activeInHierarchy_) World::Activate(c);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActivation(bool parentActive) {
    const bool nowActive = parentActive && activeSelf_;
    if (nowActive == activeInHierarchy_) return;
    activeInHierarchy_ = nowActive;
    const size_t count = components_.size();  // components added by a hook are handled on their own
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->pendingAwake_ || c->destroyQueued_) continue;
        if (nowActive) {
            World::Activate(c);
        } else {
            World::Deactivate(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivation(activeInHierarchy_);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index].get();
}

std::unique_ptr<GameObject> GameObject::Detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != list.end() && "object is missing from its parent's children");
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void GameObject::Adopt(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    index = std::clamp(index, 0, static_cast<int>(children_.size()));
    children_.insert(children_.begin() + index, std::move(child));
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& child : children_) child->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error(Log::Cat("SetParent: '", name, "' cannot become a child of its own descendant"));
            return;
        }
    }
    const glm::vec3 worldPos = transform.position();
    const glm::quat worldRot = transform.rotation();
    const glm::vec3 worldScale = transform.lossyScale();

    std::unique_ptr<GameObject> self = Detach();
    if (newParent) {
        newParent->Adopt(std::move(self), static_cast<int>(newParent->children_.size()));
        SetSceneRecursive(newParent->scene_);
    } else {
        parent_ = nullptr;
        scene_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->transform.lossyScale() : glm::vec3(1.0f);
        transform.localScale = worldScale / parentScale;
    }
    RefreshActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == index) return;
    std::unique_ptr<GameObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name == part && !child->destroyQueued_) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<GameObject*>(current);
}

static GameObject* FindActiveByName(GameObject* object, std::string_view name) {
    if (!object->activeInHierarchy() || object->IsDestroyQueued()) return nullptr;
    if (object->name == name) return object;
    for (const auto& child : object->children()) {
        if (GameObject* found = FindActiveByName(child.get(), name)) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindInScenes(std::string_view nameOrPath) {
    Scene* scenes[] = {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()};
    const size_t slash = nameOrPath.find('/');
    for (Scene* scene : scenes) {
        for (const auto& root : scene->roots()) {
            if (slash == std::string_view::npos) {
                if (GameObject* found = FindActiveByName(root.get(), nameOrPath)) return found;
                continue;
            }
            if (root->name != nameOrPath.substr(0, slash)) continue;
            GameObject* found = root->Find(nameOrPath.substr(slash + 1));
            if (found && found->activeInHierarchy()) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
