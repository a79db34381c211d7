#include "engine/render/draw_order.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/clip_rect.h"
#include "engine/render/renderer.h"
#include "engine/render/layer_renderer.h"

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

namespace {

// Adds the renderers of `object` and its subtree: to `items`, or, below an enabled layer (StaticLayer, SoftLayer), to
// that layer's members (the layer itself stands among the items).
void CollectObject(GameObject& object, const glm::mat4& parentWorld, int& index, std::vector<DrawItem>& items,
                   std::vector<DrawItem>* layerMembers) {
    if (!object.activeInHierarchy() || object.IsDestroyQueued()) return;
    const glm::mat4 world = parentWorld * object.transform.localMatrix();
    const int hierarchyIndex = index++;
    LayerRenderer* layer = layerMembers ? nullptr : object.GetComponent<LayerRenderer>();
    if (layer && !layer->enabled()) layer = nullptr;
    std::vector<DrawItem> members;
    std::vector<DrawItem>* into = layer ? &members : layerMembers;
    for (const auto& component : object.components()) {
        auto* renderer = dynamic_cast<Renderer*>(component.get());
        if (!renderer || !renderer->enabled() || renderer == layer) continue;
        DrawItem item{renderer, world, {renderer->sortingOrder, world[3].z, hierarchyIndex}};
        ApplyClips(object, item);
        (into ? *into : items).push_back(item);
    }
    for (size_t i = 0; i < object.children().size(); ++i) {
        CollectObject(*object.children()[i], world, index, items, into);
    }
    if (!layer) return;
    std::stable_sort(members.begin(), members.end(),
                     [](const DrawItem& a, const DrawItem& b) { return DrawOrder::DrawsBefore(a.key, b.key); });
    std::vector<LayerRenderer::Member> drawn;
    drawn.reserve(members.size());
    for (const DrawItem& m : members) drawn.push_back({m.renderer, m.world});
    // The layer stands where its farthest member would.
    DrawKey key{layer->sortingOrder, world[3].z, hierarchyIndex};
    if (!members.empty()) key = members.front().key;
    layer->SetMembers(std::move(drawn));
    items.push_back({layer, world, key});
}

}  // namespace

std::vector<DrawItem> DrawOrder::Collect() {
    std::vector<DrawItem> items;
    int index = 0;
    const glm::mat4 identity(1.0f);
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()}) {
        for (size_t i = 0; i < scene->roots().size(); ++i) CollectObject(*scene->roots()[i], identity, index, items, nullptr);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return DrawsBefore(a.key, b.key); });
    return items;
}

}  // namespace engine
