// World: the registry of every live component in creation order, the hooks of one frame, batched
// construction, deferred destruction and the object-level helpers a game calls as free functions.
#pragma once

#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"

namespace engine {

class World {
public:
    // While a batch is open (a scene or a template being built), new components wait; closing the
    // outermost batch awakes and enables them in creation order, so Awake sees the whole hierarchy.
    static void BeginBatch();
    static void EndBatch();
    static bool Batching() { return batchDepth > 0; }

    static void Register(Component* component);
    static void Unregister(Component* component);
    static const std::vector<Component*>& Components() { return components; }

    // The hooks of one frame (steps 4, 6 and 9 of the frame order).
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void FlushDestroyed();

    static void QueueDestroy(GameObject* object);
    static void QueueDestroy(Component* component);
    // Tears an object down now: OnDisable, OnDestroy, routines ended, memory freed.
    static void DestroyImmediate(GameObject* object);

    // Activation changes of one component (used by GameObject).
    static void Activate(Component* component);
    static void Deactivate(Component* component);

    // Moves an object's root into the persistent scene.
    static void MoveToPersistent(GameObject* object);

    // Destroys every object of every scene; used at shutdown and between tests.
    static void Reset();

private:
    static void RunDisableAndDestroy(GameObject* object, bool wasActive);
    static void DestroyComponentNow(Component* component);
    static void Compact();

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<Component*> components;
        std::vector<Component*> pendingAwake;
        std::vector<Ref<GameObject>> destroyObjects;
        std::vector<Ref<Component>> destroyComponents;
        int batchDepth = 0;
        bool needsCompact = false;
    };
    static inline std::vector<Component*>& components = Context<State>().components;
    static inline std::vector<Component*>& pendingAwake = Context<State>().pendingAwake;
    static inline std::vector<Ref<GameObject>>& destroyObjects = Context<State>().destroyObjects;
    static inline std::vector<Ref<Component>>& destroyComponents = Context<State>().destroyComponents;
    static inline int& batchDepth = Context<State>().batchDepth;
    static inline bool& needsCompact = Context<State>().needsCompact;
};

// The object-level helpers, named as a game engine names them.
inline void Destroy(GameObject* object) { World::QueueDestroy(object); }
inline void Destroy(Component* component) { World::QueueDestroy(component); }
inline void DontDestroyOnLoad(GameObject* object) { World::MoveToPersistent(object); }

// The first component of type T on an active object of any loaded scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : World::Components()) {
        if (!c) continue;
        auto* t = dynamic_cast<T*>(c);
        if (t && (includeInactive || c->gameObject()->activeInHierarchy()) && !c->gameObject()->IsDestroyQueued())
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (Component* c : World::Components()) {
        if (!c) continue;
        auto* t = dynamic_cast<T*>(c);
        if (t && (includeInactive || c->gameObject()->activeInHierarchy()) && !c->gameObject()->IsDestroyQueued())
            found.push_back(t);
    }
    return found;
}

}  // namespace engine
