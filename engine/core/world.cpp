#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace engine {

void World::BeginBatch() { ++batchDepth; }

void World::EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0) return;
    std::vector<Ref<Component>> waiting;
    waiting.reserve(pendingAwake.size());
    for (Component* c : pendingAwake) {
        c->pendingAwake_ = false;
        waiting.emplace_back(c);
    }
    pendingAwake.clear();
    for (auto& ref : waiting) {
        Component* c = ref.Get();
        // One switched on by an earlier Awake of this batch has had its Awake and OnEnable already.
        if (c && !c->awoken_ && c->gameObject_->activeInHierarchy()) Activate(c);
    }
}

void World::Register(Component* component) {
    component->registryIndex_ = components.size();
    components.push_back(component);
    if (batchDepth > 0) {
        component->pendingAwake_ = true;
        pendingAwake.push_back(component);
    }
}

void World::Unregister(Component* component) {
    if (component->registryIndex_ < components.size() && components[component->registryIndex_] == component) {
        components[component->registryIndex_] = nullptr;
        needsCompact = true;
    }
    if (component->pendingAwake_) std::erase(pendingAwake, component);
}

void World::Activate(Component* c) {
    if (c->destroyQueued_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabled_ && c->gameObject_->activeInHierarchy() && !c->destroyQueued_) c->OnEnable();
}

void World::Deactivate(Component* c) {
    if (c->awoken_ && c->enabled_) c->OnDisable();
    c->StopAllRoutines();
}

void World::RunStarts() {
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c || c->started_ || c->destroyQueued_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates() {
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c || !c->started_ || c->destroyQueued_ || !c->isActiveAndEnabled()) continue;
        c->Update();
    }
}

void World::RunLateUpdates() {
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c || !c->started_ || c->destroyQueued_ || !c->isActiveAndEnabled()) continue;
        c->LateUpdate();
    }
}

void World::QueueDestroy(GameObject* object) {
    if (!object || object->destroyQueued_) return;
    object->destroyQueued_ = true;
    destroyObjects.emplace_back(object);
}

void World::QueueDestroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyComponents.emplace_back(component);
}

void World::RunDisableAndDestroy(GameObject* object, bool wasActive) {
    object->destroyQueued_ = true;
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (wasActive && c->awoken_ && c->enabled_) c->OnDisable();
        c->StopAllRoutines();
        if (c->awoken_) c->OnDestroy();
        Unregister(c);
    }
    for (size_t i = 0; i < object->children_.size(); ++i) {
        GameObject* child = object->children_[i].get();
        RunDisableAndDestroy(child, wasActive && child->activeSelf_);
    }
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    RunDisableAndDestroy(object, object->activeInHierarchy_);
    std::unique_ptr<GameObject> owned = object->Detach();
    owned.reset();
}

void World::DestroyComponentNow(Component* c) {
    GameObject* owner = c->gameObject_;
    if (owner->activeInHierarchy() && c->awoken_ && c->enabled_) c->OnDisable();
    c->StopAllRoutines();
    if (c->awoken_) c->OnDestroy();
    Unregister(c);
    std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void World::FlushDestroyed() {
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        auto objects = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& ref : objects) {
            if (GameObject* o = ref.Get()) DestroyImmediate(o);
        }
        auto comps = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& ref : comps) {
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        }
    }
    Compact();
}

void World::Compact() {
    if (!needsCompact) return;
    needsCompact = false;
    size_t out = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        if (!components[i]) continue;
        components[i]->registryIndex_ = out;
        components[out++] = components[i];
    }
    components.resize(out);
}

void World::Reset() {
    SceneManager::UnloadAll();
    destroyObjects.clear();
    destroyComponents.clear();
    pendingAwake.clear();
    Routines::Clear();
    Compact();
    components.clear();
    batchDepth = 0;
}

void World::MoveToPersistent(GameObject* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();
    Scene& persistent = SceneManager::PersistentScene();
    if (object->scene() == &persistent) return;
    std::unique_ptr<GameObject> owned = object->Detach();
    object->SetSceneRecursive(&persistent);
    persistent.roots_.push_back(std::move(owned));
}

}  // namespace engine
