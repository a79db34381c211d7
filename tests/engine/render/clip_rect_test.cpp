// ClipRect: what stands under a clip is drawn only inside its rectangle, nested clips cut to
// their overlap, and renderers outside any clip are untouched.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/clip_rect.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;

namespace {

constexpr uint32_t RED = 0xff0000;
constexpr uint32_t BLUE = 0x0000ff;
constexpr uint32_t BACKGROUND = 0x102030;

// Fixture with a camera whose background differs from both square colours, so a pixel read from
// the frame tells which of the three was drawn there.
class ClipRectTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Camera::Create()->backgroundColor = Color::FromHex(BACKGROUND);
    }
    // Makes an object with a square sprite. It hides the base fixture's Square, which makes just
    // the sprite, so that one has to be called by its full name.
    GameObject* Square(const char* name, GameObject* parent, glm::vec3 at, const std::string& color, float units) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform.localPosition = at;
        object->AddComponent<SpriteRenderer>()->sprite = RenderTest::Square(color, units);
        return object;
    }
};

TEST_F(ClipRectTest, ARendererUnderAClipIsCutToItsRectangle) {
    GameObject* view = GameObject::Create("View");
    view->transform.localPosition = {1.0f, 0.0f, 0.0f};
    auto* clip = view->AddComponent<ClipRect>();
    // Centred on the view at x 1, the clip covers x from 0 to 2 and y from -1 to 1.
    clip->size = {2.0f, 2.0f};
    // Six units wide around x 1, the square reaches from -2 to 4. The points at 2.2 and -0.2 would
    // therefore be red without the clip.
    Square("Wide", view, {0.0f, 0.0f, 0.0f}, "#ff0000", 6.0f);
    // It has no parent, so the clip does not apply, though it lies far outside the rectangle.
    Square("Outside", nullptr, {-5.0f, 0.0f, 0.0f}, "#0000ff", 1.0f);
    driver.Step();
    const Image frame = render->ReadFrame();
    EXPECT_EQ(Rgb(frame, PixelOf({1.0f, 0.0f, 0.0f})), RED);
    EXPECT_EQ(Rgb(frame, PixelOf({1.9f, 0.9f, 0.0f})), RED);
    EXPECT_EQ(Rgb(frame, PixelOf({2.2f, 0.0f, 0.0f})), BACKGROUND);
    EXPECT_EQ(Rgb(frame, PixelOf({-0.2f, 0.0f, 0.0f})), BACKGROUND);
    EXPECT_EQ(Rgb(frame, PixelOf({1.0f, 1.2f, 0.0f})), BACKGROUND);
    EXPECT_EQ(Rgb(frame, PixelOf({-5.0f, 0.0f, 0.0f})), BLUE);

    // Switching the clip off brings back the part that was cut, so 2.2 turns red.
    clip->SetEnabled(false);
    driver.Step();
    EXPECT_EQ(Rgb(render->ReadFrame(), PixelOf({2.2f, 0.0f, 0.0f})), RED);
}

TEST_F(ClipRectTest, NestedClipsCutToTheirOverlap) {
    GameObject* outer = GameObject::Create("Outer");
    // The outer clip covers x from -2 to 2 and the inner one, centred at 2, from 1 to 3. Their
    // overlap is 1 to 2, while the square below spans -2 to 6 and would fill both. The three
    // points read test the overlap and the part on either side of it.
    outer->AddComponent<ClipRect>()->size = {4.0f, 4.0f};
    GameObject* inner = GameObject::Create("Inner", outer);
    inner->transform.localPosition = {2.0f, 0.0f, 0.0f};
    inner->AddComponent<ClipRect>()->size = {2.0f, 2.0f};
    Square("Wide", inner, {0.0f, 0.0f, 0.0f}, "#ff0000", 8.0f);
    driver.Step();
    const Image frame = render->ReadFrame();
    EXPECT_EQ(Rgb(frame, PixelOf({1.5f, 0.0f, 0.0f})), RED);
    EXPECT_EQ(Rgb(frame, PixelOf({2.5f, 0.0f, 0.0f})), BACKGROUND);  // inside the inner clip only
    EXPECT_EQ(Rgb(frame, PixelOf({0.5f, 0.0f, 0.0f})), BACKGROUND);  // inside the outer clip only
}

}  // namespace
