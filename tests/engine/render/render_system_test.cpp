#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/soft_layer.h"
#include "engine/render/static_layer.h"
#include "engine/resources/resources.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;

namespace {

constexpr uint32_t RED = 0xff0000;
constexpr uint32_t BACKGROUND = 0x102030;

class RenderSystemTest : public RenderTest {
protected:
    SpriteRenderer* RedSquareAt(glm::vec3 position, float units = 1.0f) {
        Camera::Create()->backgroundColor = Color::FromHex(BACKGROUND);
        GameObject* object = GameObject::Create("Red");
        object->transform.localPosition = position;
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = Square("#ff0000", units);
        return renderer;
    }
};

TEST_F(RenderSystemTest, ARedSpriteIsRedWhereItStandsAndTheBackgroundShowsElsewhere) {
    RedSquareAt({2.0f, -1.0f, 0.0f});
    driver.Step();
    const Image frame = render->ReadFrame();
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);
    // World (2, -1) is pixel (640 + 144, 360 + 72); the one-unit square covers 72 pixels around it.
    EXPECT_EQ(Rgb(frame, {784, 432}), RED);
    EXPECT_EQ(Rgb(frame, {784 - 34, 432 - 34}), RED);
    EXPECT_EQ(Rgb(frame, {784 + 34, 432 + 34}), RED);
    EXPECT_EQ(Rgb(frame, {784 + 40, 432}), BACKGROUND);
    EXPECT_EQ(Rgb(frame, {640, 360}), BACKGROUND);
    EXPECT_EQ(Rgb(frame, {10, 10}), BACKGROUND);
}

TEST_F(RenderSystemTest, AScreenFilledByAnOpaqueSpriteIsClearedAgainOnceTheSpriteNoLongerFillsIt) {
    // Twenty units across covers the whole 16:9 view of ten units' height: the clear is not needed.
    SpriteRenderer* cover = RedSquareAt({0.0f, 0.0f, 0.0f}, 20.0f);
    driver.Step();
    EXPECT_EQ(Rgb(render->ReadFrame(), {10, 10}), RED);
    cover->transform()->localScale = glm::vec3(0.5f);  // ten units: bare sides
    driver.Step();
    EXPECT_EQ(Rgb(render->ReadFrame(), {10, 10}), BACKGROUND);
    cover->color.a = 0.5f;  // see-through: the background shows through, not the last frame
    cover->transform()->localScale = glm::vec3(1.0f);
    driver.Step();
    const uint32_t seen = Rgb(render->ReadFrame(), {10, 10});
    EXPECT_NEAR(static_cast<int>(seen >> 16), (0xff + 0x10) / 2, 2);
    EXPECT_NEAR(static_cast<int>(seen & 0xff), 0x30 / 2, 2);
}

TEST_F(RenderSystemTest, TintAlphaAndInactiveObjectsChangeWhatIsDrawn) {
    SpriteRenderer* renderer = RedSquareAt({0.0f, 0.0f, 0.0f});
    renderer->color = Color{1.0f, 1.0f, 1.0f, 0.5f};
    driver.Step();
    const uint32_t half = Rgb(render->ReadFrame(), {640, 360});
    EXPECT_NEAR(static_cast<int>(half >> 16), (255 + 0x10) / 2, 2);  // halfway between red and the background

    renderer->color = Color{0.0f, 1.0f, 0.0f, 1.0f};  // a tint multiplies: red times green is black
    driver.Step();
    EXPECT_EQ(Rgb(render->ReadFrame(), {640, 360}), 0x000000u);

    renderer->gameObject()->SetActive(false);
    driver.Step();
    EXPECT_EQ(Rgb(render->ReadFrame(), {640, 360}), BACKGROUND);
}

TEST_F(RenderSystemTest, TurnedScaledMirroredAndTintedSpritesLandWhereTheirTransformPutsThem) {
    // Two units wide: a red left half and a green right half. Each probe is a point of the
    // sprite's own space and the colour expected there; a point off the sprite shows the background.
    Camera::Create()->backgroundColor = Color::FromHex(BACKGROUND);
    GameObject* object = GameObject::Create("Halves");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::FromSvgText("halves",
                                           "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                                           "<rect width='100' height='100' fill='#ff0000'/>"
                                           "<rect x='100' width='100' height='100' fill='#00ff00'/></svg>",
                                           100.0f);
    struct Probe {
        glm::vec2 local;
        uint32_t rgb;
    };
    struct Case {
        const char* what;
        float degrees;
        glm::vec3 scale;
        bool flipX;
        Color tint;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"upright", 0.0f, glm::vec3(1.0f), false, Color::WHITE, {{{-0.5f, 0.0f}, RED}, {{0.5f, 0.0f}, 0x00ff00u}}},
        {"a quarter turn", 90.0f, glm::vec3(1.0f), false, Color::WHITE,
         {{{-0.5f, 0.0f}, RED}, {{0.5f, 0.0f}, 0x00ff00u}}},
        {"turned 30 degrees, its box's empty corner untouched", 30.0f, glm::vec3(1.0f), false, Color::WHITE,
         {{{-0.7f, 0.2f}, RED}, {{0.7f, -0.2f}, 0x00ff00u}, {{0.9f, 0.9f}, BACKGROUND}, {{-0.9f, -0.9f}, BACKGROUND}}},
        {"half as large again", 0.0f, glm::vec3(1.5f), false, Color::WHITE,
         {{{-0.8f, 0.0f}, RED}, {{0.8f, 0.0f}, 0x00ff00u}}},
        {"mirrored by its renderer", 0.0f, glm::vec3(1.0f), true, Color::WHITE,
         {{{-0.5f, 0.0f}, 0x00ff00u}, {{0.5f, 0.0f}, RED}}},
        // The sprite's own space is mirrored: its red half now stands right of the origin.
        {"mirrored by a negative scale", 0.0f, {-1.0f, 1.0f, 1.0f}, false, Color::WHITE,
         {{{-0.5f, 0.0f}, RED}, {{0.5f, 0.0f}, 0x00ff00u}}},
        {"tinted cyan: red goes black, green stays", 0.0f, glm::vec3(1.0f), false, Color{0.0f, 1.0f, 1.0f, 1.0f},
         {{{-0.5f, 0.0f}, 0x000000u}, {{0.5f, 0.0f}, 0x00ff00u}}},
    };
    for (const Case& c : cases) {
        object->transform.SetLocalEulerAngles({0.0f, 0.0f, c.degrees});
        object->transform.localScale = c.scale;
        renderer->flipX = c.flipX;
        renderer->color = c.tint;
        driver.Step();
        const Image frame = render->ReadFrame();
        const glm::mat4 world = object->transform.localToWorldMatrix();
        for (const Probe& p : c.probes) {
            const glm::vec3 at = world * glm::vec4(p.local, 0.0f, 1.0f);
            EXPECT_EQ(Rgb(frame, PixelOf(at)), p.rgb) << c.what << " at " << p.local.x << "," << p.local.y;
        }
    }
}

TEST_F(RenderSystemTest, ALargePlainSpriteIsKeptAsOnePixelAndFillsItsBoxAsTheWholePictureWould) {
    // Five units of plain red (360 x 360 pixels), half see-through and tinted towards magenta.
    SpriteRenderer* plain = RedSquareAt({0.0f, 0.0f, 0.0f}, 5.0f);
    plain->color = Color{1.0f, 0.5f, 1.0f, 0.5f};
    driver.Step();
    const CachedTexture* texture = render->textures().ForSprite(*plain->sprite, 360, 360);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 1);
    EXPECT_EQ(texture->height, 1);
    const Image frame = render->ReadFrame();
    // Red times the tint is still red; at half alpha it lies halfway over the background.
    const uint32_t inside = Rgb(frame, {640, 360});
    EXPECT_NEAR(static_cast<int>(inside >> 16), (255 + 0x10) / 2, 2);
    EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xff), 0x20 / 2, 2);
    EXPECT_NEAR(static_cast<int>(inside & 0xff), 0x30 / 2, 2);
    EXPECT_EQ(Rgb(frame, {640 + 185, 360}), BACKGROUND) << "the fill keeps to the sprite's box";

    // A large picture with two colours keeps all its pixels.
    plain->sprite = Sprite::FromSvgText("halves",
                                        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                        "<rect width='50' height='100' fill='#ff0000'/>"
                                        "<rect x='50' width='50' height='100' fill='#00ff00'/></svg>",
                                        20.0f);
    driver.Step();
    const CachedTexture* halves = render->textures().ForSprite(*plain->sprite, 360, 360);
    ASSERT_NE(halves, nullptr);
    EXPECT_EQ(halves->width, 360);
}

TEST_F(RenderSystemTest, AnOpaqueBandIsCopiedWithoutBlendingAndLooksTheSame) {
    // Two units tall: a see-through top half (blue at half alpha) over a solid green bottom half,
    // drawn over a red square.
    RedSquareAt({0.0f, 0.0f, 1.0f}, 3.0f);
    GameObject* object = GameObject::Create("Layer");
    auto* layer = object->AddComponent<SpriteRenderer>();
    layer->sprite = Sprite::FromSvgText("layer",
                                        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='200'>"
                                        "<rect width='100' height='100' fill='#0000ff' fill-opacity='0.5'/>"
                                        "<rect y='100' width='100' height='100' fill='#00ff00'/></svg>");
    driver.Step();
    const CachedTexture* texture = render->textures().ForSprite(*layer->sprite, 72, 144);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->opaqueTop, 72);
    EXPECT_EQ(texture->opaqueBottom, 144);

    const Image frame = render->ReadFrame();
    const uint32_t top = Rgb(frame, {640, 360 - 36});
    EXPECT_NEAR(static_cast<int>(top >> 16), 128, 2) << "the red square shows through the top half";
    EXPECT_NEAR(static_cast<int>(top & 0xff), 128, 2);
    EXPECT_EQ(Rgb(frame, {640, 360 + 36}), 0x00ff00u);

    layer->color = Color{1.0f, 1.0f, 1.0f, 0.5f};  // faded: every row blends
    driver.Step();
    const uint32_t bottom = Rgb(render->ReadFrame(), {640, 360 + 36});
    EXPECT_NEAR(static_cast<int>(bottom >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>((bottom >> 8) & 0xff), 128, 2);
}

TEST_F(RenderSystemTest, AStaticLayerLooksTheSameAndIsDrawnAgainOnlyWhenItChanges) {
    // A backdrop with two props on it, and a sprite moving in front of them.
    Camera::Create()->backgroundColor = Color::FromHex(BACKGROUND);
    GameObject* back = GameObject::Create("Back");
    back->transform.localPosition = {0.0f, 0.0f, 10.0f};
    auto makeProp = [&](const char* name, const char* color, glm::vec3 at, float units) {
        GameObject* prop = GameObject::Create(name, back);
        prop->transform.localPosition = at;
        auto* renderer = prop->AddComponent<SpriteRenderer>();
        renderer->sprite = Square(color, units);
        renderer->color.a = 0.6f;
        return renderer;
    };
    makeProp("Wall", "#203040", {0.0f, 0.0f, 0.0f}, 8.0f);
    SpriteRenderer* poster = makeProp("Poster", "#ff00ff", {1.0f, 1.0f, -0.1f}, 2.0f);
    SpriteRenderer* front = RedSquareAt({0.5f, 0.5f, 0.0f});
    driver.Step();
    const Image direct = render->ReadFrame();

    auto* layer = back->AddComponent<StaticLayer>();
    driver.Step();
    EXPECT_EQ(render->ReadFrame().pixels, direct.pixels) << "the layer must not change the picture";
    front->transform()->localPosition.x += 1.0f;  // in front of the layer: the layer keeps its texture
    driver.Step(3);
    EXPECT_EQ(layer->redraws(), 1);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a member's colour", [&] { poster->color = Color{0.0f, 1.0f, 0.0f, 0.6f}; }},
        {"a member moved", [&] { poster->transform()->localPosition.y -= 0.5f; }},
        {"a member switched off", [&] { poster->gameObject()->SetActive(false); }},
        {"another screen size", [&] { render->SetOffscreenSize(800, 600); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const int64_t before = layer->redraws();
        c.apply();
        driver.Step();
        EXPECT_EQ(layer->redraws(), before + 1);
        const Image cached = render->ReadFrame();
        layer->SetEnabled(false);
        driver.Step();
        EXPECT_EQ(cached.pixels, render->ReadFrame().pixels) << "the same picture as drawn directly";
        layer->SetEnabled(true);
        driver.Step();
    }
}

TEST_F(RenderSystemTest, SpritesAreRasterisedAgainForANewScreenSize) {
    SpriteRenderer* renderer = RedSquareAt({0.0f, 0.0f, 0.0f});
    driver.Step();
    const int64_t made = render->textures().texturesMade();
    driver.Step();
    EXPECT_EQ(render->textures().texturesMade(), made) << "an unchanged frame makes no texture";

    ASSERT_TRUE(render->SetOffscreenSize(640, 360));
    driver.Step();
    EXPECT_GT(render->textures().texturesMade(), 0);
    Image frame = render->ReadFrame();
    ASSERT_EQ(frame.width, 640);
    // Half the pixels per unit: the square now covers 36 pixels around the centre.
    EXPECT_EQ(Rgb(frame, {320 + 16, 180}), RED);
    EXPECT_EQ(Rgb(frame, {320 + 20, 180}), BACKGROUND);

    // The object's scale still maps to the same screen size at half texture resolution.
    RenderSystem::SetHalfResolutionTextures(true);
    renderer->transform()->localScale = glm::vec3(2.0f);
    driver.Step();
    frame = render->ReadFrame();
    EXPECT_EQ(Rgb(frame, {320 + 34, 180}), RED);
    EXPECT_EQ(Rgb(frame, {320 + 38, 180}), BACKGROUND);
}

TEST_F(RenderSystemTest, BeyondItsBudgetTheCacheFreesPicturesUnusedForAShortWhileTheOldestFirst) {
    const auto square = Square("#ff0000");
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "over the budget" : "no budget");
        TextureCache cache;
        cache.UseCanvasPictures();
        if (limited) cache.SetBudget(3 * 100 * 100 * 4);
        for (int side = 100; side < 110; ++side) ASSERT_TRUE(cache.ForSprite(*square, side, side));
        const size_t everything = cache.bytes();
        for (int frame = 0; frame <= TextureCache::SHORT_IDLE_FRAMES; ++frame) {
            cache.EndFrame();
            if (frame == 20) cache.ForSprite(*square, 109, 109);  // used later than the others
            ASSERT_TRUE(cache.ForSprite(*square, 100, 100));      // in use every frame
        }
        const int64_t made = cache.texturesMade();
        cache.ForSprite(*square, 100, 100);
        cache.ForSprite(*square, 109, 109);
        EXPECT_EQ(cache.texturesMade(), made) << "the one in use and the one used last are kept";
        if (limited) {
            EXPECT_LE(cache.bytes(), 3u * 100 * 100 * 4);
            EXPECT_EQ(cache.size(), 2u);
        } else {
            EXPECT_EQ(cache.bytes(), everything);
            EXPECT_EQ(cache.size(), 10u);
        }
    }
}

TEST_F(RenderSystemTest, AHeadlessRunDrawsOnlyForAScreenshotWhichSavesTheLastFrameAsAPng) {
    FrameLoop::ShutdownSubsystems();
    Options options;
    options.DefineEngineOptions();
    {
        RenderSystem quiet;
        ASSERT_TRUE(quiet.Init(options, true));
        EXPECT_FALSE(quiet.drawing());
        quiet.Shutdown();
    }
    const auto file = dataDir / "shot.png";
    options.Set("screenshot", file.string());
    auto system = std::make_unique<RenderSystem>();
    ASSERT_TRUE(system->Init(options, true));
    EXPECT_TRUE(system->drawing());
    FrameLoop::AddSubsystem(std::move(system));
    RedSquareAt({0.0f, 0.0f, 0.0f});
    driver.Step(3);
    FrameLoop::ShutdownSubsystems();

    const auto bytes = ReadFileBytes(file, 1 << 24);
    ASSERT_TRUE(bytes.has_value());
    const auto image = Image::DecodePng(*bytes, "screenshot");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(Rgb(*image, {640, 360}), RED);
    EXPECT_EQ(Rgb(*image, {100, 100}), BACKGROUND);
}

TEST_F(RenderSystemTest, APortraitWindowDrawsTheFourToThreeViewBetweenBars) {
    FrameLoop::ShutdownSubsystems();
    Options options;
    options.DefineEngineOptions();
    options.Set("window", "12x5");
    {
        RenderSystem refused;
        EXPECT_FALSE(refused.Init(options, true)) << "no window that small";
    }
    options.Set("window", "720x1280");
    auto system = std::make_unique<RenderSystem>();
    ASSERT_TRUE(system->Init(options, true));
    system->SetDrawing(true);
    RenderSystem* portrait = system.get();
    FrameLoop::AddSubsystem(std::move(system));
    RedSquareAt({0.0f, 0.0f, 0.0f});
    driver.Step();
    const Image frame = portrait->ReadFrame();
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);
    // The view is 720 x 540 from y 370 down; the bars above and below it stay black.
    EXPECT_EQ(Rgb(frame, {360, 640}), RED);
    EXPECT_EQ(Rgb(frame, {10, 380}), BACKGROUND);
    EXPECT_EQ(Rgb(frame, {10, 900}), BACKGROUND);
    EXPECT_EQ(Rgb(frame, {10, 360}), 0x000000u);
    EXPECT_EQ(Rgb(frame, {360, 1270}), 0x000000u);
    FrameLoop::ShutdownSubsystems();
}

}  // namespace

namespace {

int ChannelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift : {0, 8, 16}) gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                                             static_cast<int>((b >> shift) & 0xff)));
    return gap;
}

}  // namespace

TEST_F(RenderSystemTest, ASoftLayerShowsItsTranslucentMembersAsDrawnDirectlyAndLeavesTheRestAlone) {
    // Two see-through squares overlapping over a red one: colours blended over colours, the case
    // where a layer drawn on a clear texture would come out darker if its coverage were counted twice.
    RedSquareAt({0.0f, 0.0f, 5.0f}, 6.0f);
    GameObject* group = GameObject::Create("Glow");
    auto addSquare = [&](const char* color, glm::vec3 at, float alpha) {
        GameObject* square = GameObject::Create("Square", group);
        square->transform.localPosition = at;
        auto* renderer = square->AddComponent<SpriteRenderer>();
        renderer->sprite = Square(color, 2.0f);
        renderer->color.a = alpha;
    };
    addSquare("#00ff00", {-0.5f, 0.0f, 0.0f}, 0.5f);
    addSquare("#0000ff", {0.5f, 0.0f, -0.1f}, 0.4f);
    driver.Step();
    const Image direct = render->ReadFrame();

    group->AddComponent<SoftLayer>();
    driver.Step();
    const Image soft = render->ReadFrame();
    // Inside each part, away from the edges that the lower resolution softens.
    const glm::ivec2 inside[] = {{640 - 90, 360}, {640, 360}, {640 + 90, 360}, {640, 360 - 40}};
    for (const glm::ivec2 p : inside) EXPECT_LE(ChannelGap(Rgb(soft, p), Rgb(direct, p)), 6) << p.x << "," << p.y;
    // Beyond the members the frame is exactly as before.
    EXPECT_EQ(Rgb(soft, {640 + 200, 360}), Rgb(direct, {640 + 200, 360}));
    EXPECT_EQ(Rgb(soft, {10, 10}), BACKGROUND);
}
