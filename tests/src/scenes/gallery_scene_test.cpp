#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/text.h"
#include "engine/resources/resources.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/slider.h"
#include "src/scenes/gallery_scene.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;

namespace {

class GallerySceneTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Resources::SetRoots({DRUMFALL_SOURCE_DIR "/assets"});
        SceneManager::Register(GalleryScene::NAME, -1, GalleryScene::Build);
        SceneManager::LoadScene(GalleryScene::NAME);
        driver.Step(2);
    }
    void TearDown() override {
        Resources::SetRoots({});
        RenderTest::TearDown();
    }
    void Tap(glm::vec3 world) {
        const glm::ivec2 p = PixelOf(world);
        driver.PointerDown(0, static_cast<float>(p.x), static_cast<float>(p.y));
        driver.PointerUp(0, static_cast<float>(p.x), static_cast<float>(p.y));
        driver.Step();
    }
};

TEST_F(GallerySceneTest, BuildsWithAllItsArtAndAnswersTouches) {
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0) << "every sprite of the gallery is found";
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0);

    GameObject* button = GameObject::FindInScenes("ParticlesCell/EmissionButton");
    ASSERT_NE(button, nullptr);
    auto* particles = GameObject::FindInScenes("ParticlesCell/Emitter")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(particles->isEmitting());
    Tap(button->transform.position());
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_EQ(button->Find("Label")->GetComponent<Text>()->text, "emission off");

    GameObject* slider = GameObject::FindInScenes("SliderCell/Slider");
    Tap(slider->transform.position() + glm::vec3(0.95f, 0.0f, 0.0f));  // a quarter of the track right of the middle
    EXPECT_NEAR(slider->GetComponent<Slider>()->value(), 0.75f, 0.01f);
    EXPECT_EQ(GameObject::FindInScenes("SliderCell/Value")->GetComponent<Text>()->text, "volume 75%");
}

}  // namespace
