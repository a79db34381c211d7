#include "engine/render/draw_order.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/clip_rect.h"
#include "engine/render/renderer.h"

namespace engine {

bool DrawOrder::DrawsBefore(const DrawKey& a, const DrawKey& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.hierarchyIndex < b.hierarchyIndex;
}

static void WalkObject(GameObject& object, const glm::mat4& parentWorld, int& index, const DrawOrder::Visitor& visit) {
    if (!object.activeInHierarchy() || object.IsDestroyQueued()) return;
    const glm::mat4 world = parentWorld * object.transform.localMatrix();
    visit(object, world, index++);
    for (size_t i = 0; i < object.children().size(); ++i) WalkObject(*object.children()[i], world, index, visit);
}

void DrawOrder::Walk(const Visitor& visit) {
    int index = 0;
    const glm::mat4 identity(1.0f);
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()}) {
        for (size_t i = 0; i < scene->roots().size(); ++i) WalkObject(*scene->roots()[i], identity, index, visit);
    }
}

// Intersects the rectangles of every enabled ClipRect on the object and its parents.
static void ApplyClips(const GameObject& object, DrawItem& item) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const ClipRect* clip : o->GetComponents<ClipRect>()) {
            if (!clip->enabled()) continue;
            glm::vec2 lo, hi;
            clip->WorldRect(lo, hi);
            item.clipMin = item.clipped ? glm::max(item.clipMin, lo) : lo;
            item.clipMax = item.clipped ? glm::min(item.clipMax, hi) : hi;
            item.clipped = true;
        }
    }
}

std::vector<DrawItem> DrawOrder::Collect() {
    std::vector<DrawItem> items;
    Walk([&items](GameObject& object, const glm::mat4& world, int hierarchyIndex) {
        for (const auto& component : object.components()) {
            auto* renderer = dynamic_cast<Renderer*>(component.get());
            if (!renderer || !renderer->enabled()) continue;
            DrawItem item{renderer, world, {renderer->sortingOrder, world[3].z, hierarchyIndex}};
            ApplyClips(object, item);
            items.push_back(item);
        }
    });
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return DrawsBefore(a.key, b.key); });
    return items;
}

}  // namespace engine
