/*
 * Checks the order in which component hooks and routine resumptions run. A recording component
 * notes its hooks and routine steps in one shared list, each prefixed with the frame number, and
 * the tests read that list after stepping frames or activating an object. Another case checks that
 * components made in a batch get Awake only when the batch ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Shared by the tests of this file, so a test that reads it has to clear it first.
std::vector<std::string> calls;

void Note(const std::string& what) { calls.push_back(std::to_string(Time::frameCount) + ":" + what); }

class Recorder : public Component {
protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override {
        Note("OnEnable");
        StartRoutine(Waits());
    }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    Routine Waits() {
        Note("routine begins");
        co_await NextFrame{};
        Note("after NextFrame");
        co_await EndOfFrame{};
        Note("after EndOfFrame");
    }
};

class FrameOrderTest : public EngineTest {};

TEST_F(FrameOrderTest, HooksAndRoutinesRunInTheirStepsOverTwoFrames) {
    calls.clear();
    GameObject* object = GameObject::Create("Recorder");
    object->AddComponent<Recorder>();
    driver.Step();
    // Takes effect late: the object still gets Update and LateUpdate in frame 2 before OnDisable
    // and OnDestroy.
    Destroy(object);
    driver.Step();

    const std::vector<std::string> expected = {
        "0:Awake",
        "0:OnEnable",
        "0:routine begins",  // created outside a frame: at once, eagerly
        "1:Start",
        "1:Update",
        "1:after NextFrame",
        "1:LateUpdate",
        "1:after EndOfFrame",  // step 8, after the draw
        "2:Update",
        "2:LateUpdate",
        "2:OnDisable",
        "2:OnDestroy",  // destroyed at step 9
    };
    EXPECT_EQ(calls, expected);
}

class Child : public Component {
public:
    bool sawSibling = false;

protected:
    // The lookup would give null if Awake ran as the component was added, because the sibling is
    // created after it.
    void Awake() override { sawSibling = gameObject()->parent()->Find("Sibling") != nullptr; }
};

TEST_F(FrameOrderTest, ABatchAwakesOnlyOnceTheWholeHierarchyExists) {
    World::BeginBatch();
    GameObject* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root)->AddComponent<Child>();
    GameObject::Create("Sibling", root);
    World::EndBatch();
    EXPECT_TRUE(child->sawSibling);
}

TEST_F(FrameOrderTest, InactiveObjectsAwakeOnFirstActivation) {
    calls.clear();
    GameObject* object = GameObject::Create("Hidden");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    object->SetActive(true);
    // At least two, not exactly two, because the routine started in OnEnable adds its own note
    // during the same activation.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "0:Awake");
    EXPECT_EQ(calls[1], "0:OnEnable");
}

}  // namespace
