// DrawOrder: the order in which renderers are drawn and in which touches find their topmost
// object. Sorting order ascending first, then world z descending (farther from the camera, which
// looks towards +z, first), then hierarchy order: a depth-first walk of the active scene's roots,
// then the persistent scene's, children by sibling index.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class GameObject;
class Renderer;

struct DrawKey {
    int sortingOrder = 0;
    float z = 0.0f;
    int hierarchyIndex = 0;
};

struct DrawItem {
    Renderer* renderer;
    glm::mat4 world;
    DrawKey key;
    // The world rectangle the renderer is cut to (ClipRect), when it stands under one.
    bool clipped = false;
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{0.0f};
};

class DrawOrder {
public:
    // True when `a` is drawn before (under) `b`.
    static bool DrawsBefore(const DrawKey& a, const DrawKey& b);

    // Visits every active object depth first with its world matrix and its hierarchy index.
    using Visitor = std::function<void(GameObject& object, const glm::mat4& world, int hierarchyIndex)>;
    static void Walk(const Visitor& visit);

    // Every enabled renderer on an active object, in draw order.
    static std::vector<DrawItem> Collect();
};

}  // namespace engine
