// A component that a batch's awakening switches on (an earlier component's Awake activates its
// object) is enabled once, not a second time when the batch reaches it in its list.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/support/engine_test.h"

namespace {

struct Counter : engine::Component {
    int awakes = 0;
    int enables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

struct ShowsChild : engine::Component {
    engine::GameObject* child = nullptr;
    void Awake() override { child->SetActive(true); }
};

class BatchActivationTest : public EngineTest {};

TEST_F(BatchActivationTest, AComponentSwitchedOnByAnEarlierAwakeIsEnabledOnce) {
    engine::World::BeginBatch();
    engine::GameObject* root = engine::GameObject::Create("Popup");
    engine::GameObject* panel = engine::GameObject::Create("Panel", root);
    panel->SetActive(false);
    // The opener is made before the component it switches on, as a popup made before its content.
    auto* opener = root->AddComponent<ShowsChild>();
    opener->child = panel;
    auto* content = panel->AddComponent<Counter>();
    engine::World::EndBatch();

    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(content->awakes, 1);
    EXPECT_EQ(content->enables, 1);
}

}  // namespace
