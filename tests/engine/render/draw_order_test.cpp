/*
 * Checks the order in which sprites are drawn, back to front: lower sortingOrder first, then
 * larger world z, then position in the hierarchy. The tests build objects, take the list from
 * DrawOrder::Collect and compare names, so no renderer has to run. One test goes through a table
 * of flat sibling lists, the other through a small tree with inactive and disabled members.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/draw_order.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

struct Entry {
    std::string name;
    int sortingOrder;
    float z;
};

// One scene and the names in the order they should be drawn, the first being the one furthest
// underneath.
struct Case {
    const char* what;
    std::vector<Entry> siblings;  // created in this order, so this is also the sibling order
    std::vector<std::string> expected;
};

// Reads the collected items as object names, so a failed comparison prints something readable.
std::vector<std::string> DrawnNames() {
    std::vector<std::string> names;
    for (const DrawItem& item : DrawOrder::Collect()) names.push_back(item.renderer->gameObject()->name);
    return names;
}

class DrawOrderTest : public EngineTest {};

TEST_F(DrawOrderTest, SortingOrderThenDepthThenSiblingOrder) {
    // In the mixed row, order 0 holds B, C and E: C and E at z 0 are farther than B at -10 and
    // keep their sibling order, giving C, E, B. Order 1 follows with A at z 0 before D at -10.
    const std::vector<Case> cases = {
        {"sorting order beats depth and sibling order", {{"A", 1, -90}, {"B", 0, 0}}, {"B", "A"}},
        {"negative sorting orders go under", {{"A", 0, 0}, {"B", -3, 0}, {"C", 2, 0}}, {"B", "A", "C"}},
        {"same order: farther (larger z) first", {{"Near", 0, -90}, {"Far", 0, -50}}, {"Far", "Near"}},
        {"a popup at -90 is over one at -50 over the scene at 0",
         {{"P90", 0, -90}, {"Scene", 0, 0}, {"P50", 0, -50}},
         {"Scene", "P50", "P90"}},
        {"same order and depth: sibling order",
         {{"First", 0, 0}, {"Second", 0, 0}, {"Third", 0, 0}},
         {"First", "Second", "Third"}},
        {"all three keys mixed",
         {{"A", 1, 0}, {"B", 0, -10}, {"C", 0, 0}, {"D", 1, -10}, {"E", 0, 0}},
         {"C", "E", "B", "A", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so the objects of the previous case have to go or they
        // would appear in this list.
        ResetEngineState();
        for (const Entry& e : c.siblings) {
            GameObject* object = GameObject::Create(e.name);
            object->transform.localPosition.z = e.z;
            object->AddComponent<SpriteRenderer>()->sortingOrder = e.sortingOrder;
        }
        EXPECT_EQ(DrawnNames(), c.expected);
    }
}

TEST_F(DrawOrderTest, HierarchyOrderIsDepthFirstBySiblingIndexAndSkipsWhatIsOff) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* second = GameObject::Create("Second", parent);
    // Created after "Second" on purpose: moving it to index 0 below shows that the sibling index
    // decides and not the order of creation.
    GameObject* first = GameObject::Create("First", parent);
    GameObject::Create("Grandchild", first);
    GameObject* after = GameObject::Create("After");
    GameObject* hidden = GameObject::Create("Hidden");
    GameObject* disabled = GameObject::Create("Disabled");
    for (GameObject* o : {parent, second, first, first->Find("Grandchild"), after, hidden, disabled})
        o->AddComponent<SpriteRenderer>();
    first->SetSiblingIndex(0);
    // Two ways of being left out: the whole object is inactive here, and on the next line just the
    // renderer is disabled.
    hidden->SetActive(false);
    disabled->GetComponent<SpriteRenderer>()->SetEnabled(false);
    // A child's depth comes from its world position: a parent moved away moves its children too.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Parent", "First", "Grandchild", "Second", "After"}));

    // The children keep a local z of 0 and get -10 from the parent, so they move with it. "After",
    // still at 0, is now the farthest and is drawn first.
    parent->transform.localPosition.z = -10.0f;  // nearer: the whole family now draws over "After"
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"After", "Parent", "First", "Grandchild", "Second"}));
}

}  // namespace
