/*
 * Finds the topmost collider at a point in two passes. The walk gathers the colliders containing
 * the point and a draw key for each object visited; the second loop then compares the candidates
 * by key. They stay separate because a candidate may be ranked by a child's key, which need not be
 * stored yet when the collider is found.
 */
#include "engine/input/hit_test.h"

#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_order.h"
#include "engine/render/renderer.h"

namespace engine {

HitData HitTest::AtScreen(const glm::vec2& screen) { return AtWorld(Camera::MainView().ScreenToWorld(screen)); }

HitData HitTest::AtWorld(const glm::vec3& world) {
    struct Candidate {
        Collider2D* collider;
        GameObject* object;
    };
    std::vector<Candidate> candidates;
    std::unordered_map<const GameObject*, DrawKey> keys;
    DrawOrder::Walk([&](GameObject& object, const glm::mat4& matrix, int index) {
        int order = 0;
        if (const auto* renderer = object.GetComponent<Renderer>()) order = renderer->sortingOrder;
        keys[&object] = {order, matrix[3].z, index};
        for (const auto& component : object.components()) {
            auto* collider = dynamic_cast<Collider2D*>(component.get());
            if (collider && collider->enabled() && collider->OverlapPoint(world))
                candidates.push_back({collider, &object});
        }
    });

    HitData best;
    DrawKey bestKey;
    for (const Candidate& c : candidates) {
        // The collider sits where its picture is drawn: its own renderer, else its first child's.
        const GameObject* drawn = c.object;
        if (!c.object->GetComponent<Renderer>()) {
            if (const auto* child = c.object->GetComponentInChildren<Renderer>()) drawn = child->gameObject();
        }
        // A child the walk did not visit has no key, so the collider's own object stands in.
        const DrawKey key = keys.count(drawn) ? keys[drawn] : keys[c.object];
        // The best is replaced only if DrawsBefore places it under the candidate; otherwise the
        // earlier find stays.
        if (best.Is2DHit() && !DrawOrder::DrawsBefore(bestKey, key)) continue;
        best.type = HitData::HitType::Hit2D;
        best.target = c.object;
        best.collider = c.collider;
        best.point = world;
        bestKey = key;
    }
    // With no candidate this is the default: type None, no target, point zero.
    return best;
}

}  // namespace engine
