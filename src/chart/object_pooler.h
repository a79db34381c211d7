// ObjectPooler: the note pool of a level scene. Objects are made from a template at start and
// handed out and taken back instead of being created and destroyed during play; when none is free
// the pool grows unless told not to.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class ObjectPooler : public engine::Component {
public:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Ref<ObjectPooler> Pooler;
    };
    // The scene's pool; the instance registers itself when it is created.
    static inline engine::Ref<ObjectPooler>& Pooler = engine::Context<State>().Pooler;

    std::string pooledObject;  // name of the object template
    int initPoolSize = 15;
    bool canGrow = true;
    std::vector<engine::GameObject*> pooledList;
    int pooledCount = 0;
    std::vector<engine::GameObject*> spawnedList;
    int spawnedCount = 0;

    // An active object, or null when the pool is empty and may not grow.
    engine::GameObject* SpawnObject();
    void Recycle(engine::GameObject* obj);
    void RecycleAll();
    engine::GameObject* CreateObject(bool activate);

protected:
    void Awake() override;
    void Start() override;
};
