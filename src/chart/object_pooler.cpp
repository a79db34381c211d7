#include "src/chart/object_pooler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/templates.h"

using engine::Log;

void ObjectPooler::Awake() { Pooler = this; }

void ObjectPooler::Start() {
    for (int k = 0; k < initPoolSize; ++k) CreateObject(false);
}

engine::GameObject* ObjectPooler::CreateObject(bool activate) {
    engine::GameObject* obj = engine::Templates::Instantiate(pooledObject, gameObject());
    if (!obj) return nullptr;
    obj->transform.SetAsFirstSibling();
    const size_t slash = pooledObject.rfind('/');
    obj->name = Log::Cat(slash == std::string::npos ? pooledObject : pooledObject.substr(slash + 1), pooledCount);
    obj->SetActive(activate);
    pooledList.push_back(obj);
    ++pooledCount;
    return obj;
}

engine::GameObject* ObjectPooler::SpawnObject() {
    if (pooledCount < 1 || pooledList.empty()) {
        if (!canGrow) return nullptr;
        if (!CreateObject(true)) return nullptr;
    }
    // The most recently recycled object goes out first.
    engine::GameObject* obj = pooledList.back();
    pooledList.pop_back();
    --pooledCount;
    spawnedList.push_back(obj);
    ++spawnedCount;
    obj->SetActive(true);
    return obj;
}

void ObjectPooler::Recycle(engine::GameObject* obj) {
    auto it = std::find(spawnedList.begin(), spawnedList.end(), obj);
    // An object that is not out (already recycled, or never from this pool) is left alone.
    if (it == spawnedList.end()) return;
    spawnedList.erase(it);
    --spawnedCount;
    pooledList.push_back(obj);
    ++pooledCount;
    obj->SetActive(false);
}

void ObjectPooler::RecycleAll() {
    Log::Debug(Log::Cat("RecycleAll count: ", spawnedCount));
    for (size_t k = spawnedList.size(); k-- > 0;) {
        if (k < spawnedList.size()) Recycle(spawnedList[k]);
    }
    pooledCount = static_cast<int>(pooledList.size());
    spawnedCount = static_cast<int>(spawnedList.size());
}
