#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class Marker : public Component {};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::Register("TestA", -1, [](Scene&) {
            GameObject* a = GameObject::Create("A");
            GameObject::Create("Canvas/Score", a);
            GameObject* hidden = GameObject::Create("Hidden", a);
            hidden->SetActive(false);
            hidden->AddComponent<Marker>();
        });
        SceneManager::Register("TestB", -1, [](Scene&) { GameObject::Create("B"); });
    }
};

TEST_F(SceneTest, RefReadsNullOnceDestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* object = GameObject::Create("Doomed");
    Ref<GameObject> ref(object);
    Ref<Marker> marker(object->AddComponent<Marker>());
    Destroy(object);
    EXPECT_TRUE(ref);  // still there during the frame
    driver.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(marker);
}

TEST_F(SceneTest, ALoadKeepsPersistentObjectsAndFiresSceneLoadedOnce) {
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper);
    int loads = 0;
    Subscription token = SceneManager::sceneLoaded.Subscribe([&](Scene&) { ++loads; });

    SceneManager::LoadScene("TestA");
    EXPECT_EQ(loads, 0);  // deferred to the next frame
    driver.Step();
    EXPECT_EQ(loads, 1);
    Ref<GameObject> a(GameObject::FindInScenes("A"));
    ASSERT_TRUE(a);

    SceneManager::LoadScene("TestB");
    driver.Step(2);
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(a);
    EXPECT_TRUE(keep);
    EXPECT_EQ(Log::Count("Scene loaded: TestB"), 1);
}

TEST_F(SceneTest, PathLookupsAndInactiveChildren) {
    SceneManager::LoadScene("TestA");
    driver.Step();
    GameObject* a = GameObject::FindInScenes("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GameObject::FindInScenes("Hidden"), nullptr);  // scene search sees active objects only
    EXPECT_NE(a->Find("Hidden"), nullptr);                   // a relative path sees every child
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    EXPECT_EQ(Log::Count(LogLevel::Error, "Missing"), 1);
}

}  // namespace
