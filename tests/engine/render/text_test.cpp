#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/font_library.h"
#include "engine/render/outline.h"
#include "engine/render/rect_transform.h"
#include "engine/render/text.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;

namespace {

constexpr uint32_t BACKGROUND = 0x000000;

class TextTest : public RenderTest {
protected:
    Text* Label(const std::string& content, TextAnchor alignment = TextAnchor::MiddleCenter) {
        // The camera is made on first use, so several labels in one test share it and its
        // background.
        if (!Camera::main()) Camera::Create()->backgroundColor = Color::FromHex(BACKGROUND);
        GameObject* object = GameObject::Create("Label");
        auto* text = object->AddComponent<Text>();
        text->text = content;
        text->fontSize = 1.0f;
        text->alignment = alignment;
        return text;
    }
    // The box, in pixels, of every pixel of the frame with the given colour.
    static bool FindColor(const Image& frame, uint32_t rgb, glm::ivec2& lo, glm::ivec2& hi) {
        // Starting with an inverted box lets the first match set both corners. If nothing matches,
        // hi stays at -1 and the function returns false.
        lo = {frame.width, frame.height};
        hi = {-1, -1};
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // Alpha is ignored but the colour must match exactly, so blended edge pixels do
                // not count and the box can be slightly smaller than the glyphs.
                if ((frame.At(x, y) & 0xffffff) != rgb) continue;
                lo = glm::min(lo, glm::ivec2(x, y));
                hi = glm::max(hi, glm::ivec2(x, y));
            }
        }
        return hi.x >= 0;
    }
};

TEST_F(TextTest, GlyphsAreDrawnInTheTextColourWithinItsBoundsAndScaleWithTheWorldSize) {
    Text* text = Label("Drumfall");
    text->color = Color::FromHex(0xffff00);
    driver.Step();
    glm::ivec2 lo, hi;
    ASSERT_TRUE(FindColor(render->ReadFrame(), 0xffff00, lo, hi));
    const Bounds b = text->bounds();
    // Image rows count downwards while world y points up, so the top of the text is tr.y and the
    // bottom is bl.y. The one-pixel slack below allows for rounding.
    const glm::ivec2 bl = PixelOf(b.min()), tr = PixelOf(b.max());
    EXPECT_GE(lo.x, bl.x - 1);
    EXPECT_LE(hi.x, tr.x + 1);
    EXPECT_GE(lo.y, tr.y - 1);
    EXPECT_LE(hi.y, bl.y + 1);
    EXPECT_NEAR((lo.x + hi.x) / 2, 640, 4) << "centred on the object";
    const int width = hi.x - lo.x;

    text->fontSize = 0.5f;  // half the size in world units is half as wide on screen
    driver.Step();
    ASSERT_TRUE(FindColor(render->ReadFrame(), 0xffff00, lo, hi));
    EXPECT_NEAR(hi.x - lo.x, width / 2, 4);
}

TEST_F(TextTest, AlignmentPlacesTheTextAroundItsOriginOrInsideItsBox) {
    struct Case {
        TextAnchor alignment;
        float expectedMinX;  // world x of the block's left side, for a block w units wide
        float expectedMaxY;
    };
    Text* text = Label("Pad");
    const glm::vec2 size = text->PreferredSize();
    ASSERT_GT(size.x, 0.5f);
    ASSERT_GT(size.y, 0.9f);
    // The anchor names the point of the block that sits on the object's origin. UpperLeft puts the
    // text right of and below it, so its left and top are 0; LowerRight puts it left of and above
    // it, so its left is -w and its top is h.
    for (const Case& c :
         {Case{TextAnchor::UpperLeft, 0.0f, 0.0f}, Case{TextAnchor::MiddleCenter, -size.x / 2, size.y / 2},
          Case{TextAnchor::LowerRight, -size.x, size.y}}) {
        text->alignment = c.alignment;
        EXPECT_NEAR(text->bounds().min().x, c.expectedMinX, 1e-3);
        EXPECT_NEAR(text->bounds().max().y, c.expectedMaxY, 1e-3);
    }
    // With a box the same anchors refer to the box's sides.
    text->gameObject()->AddComponent<RectTransform>()->size = {6.0f, 4.0f};
    text->alignment = TextAnchor::UpperRight;
    // The 6 by 4 box is centred on the object, so its right side is at 3 and its top at 2.
    EXPECT_NEAR(text->bounds().max().x, 3.0f, 1e-3);
    EXPECT_NEAR(text->bounds().max().y, 2.0f, 1e-3);
}

TEST_F(TextTest, ABoxWrapsLongTextAtWordsAndNewlinesBreakLines) {
    Text* text = Label("one two three four five six");
    const glm::vec2 single = text->PreferredSize();
    // The box is 1/2.5 of the single-line width, so the words need at least three lines. That is
    // why the height must exceed 2.5 single lines.
    text->gameObject()->AddComponent<RectTransform>()->size = {single.x / 2.5f, 10.0f};
    const glm::vec2 wrapped = text->PreferredSize();
    EXPECT_LE(wrapped.x, single.x / 2.5f + 1e-3);
    EXPECT_GT(wrapped.y, single.y * 2.5f);

    Text* lines = Label("a\nb\nc");
    EXPECT_GT(lines->PreferredSize().y, single.y * 2.5f);
    Text* empty = Label("");
    // Empty text takes up no space at all, not even the height of one line.
    EXPECT_EQ(empty->PreferredSize(), glm::vec2(0.0f));
}

// Outside text is cut by the width it is drawn at, not by how many characters it has: wide
// glyphs are cut sooner than narrow ones, a very long text stays within its width, and a text
// that fits is kept whole.
TEST_F(TextTest, FittedTextKeepsWithinItsWidth) {
    Text* text = Label("");
    const float width = 6.0f;
    const struct {
        std::string full;
        bool whole;
    } cases[] = {
        {"iiiiiiiiiiiiiiii", true},
        {std::string(16, 'W'), false},
        {std::string(200 * 1024, 'N'), false},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        text->SetFitted(c.full, width);
        EXPECT_LE(text->PreferredSize().x, width) << c.full.substr(0, 20);
        EXPECT_EQ(text->text == c.full, c.whole) << text->text;
        if (!c.whole) {
            EXPECT_TRUE(text->text.ends_with("...")) << text->text;
            EXPECT_GT(text->text.size(), 3u);
        }
    }
    // Cut between characters: the two bytes of each accented letter stay together.
    EXPECT_EQ((text->text.size() - 3) % 2, 0u);
}

TEST_F(TextTest, AnOutlineBordersTheGlyphsAndFadesWithTheText) {
    Text* text = Label("O");
    text->color = Color::FromHex(0xffffff);
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->effectColor = Color::FromHex(0xff00ff);
    outline->effectDistance = {0.1f, 0.1f};
    driver.Step();
    glm::ivec2 fillLo, fillHi, borderLo, borderHi;
    // Both colours are searched in the same frame, so the two boxes can be compared directly.
    const Image frame = render->ReadFrame();
    ASSERT_TRUE(FindColor(frame, 0xffffff, fillLo, fillHi));
    ASSERT_TRUE(FindColor(frame, 0xff00ff, borderLo, borderHi));
    EXPECT_LT(borderLo.x, fillLo.x);  // the border reaches past the glyph on every side
    EXPECT_GT(borderHi.x, fillHi.x);
    EXPECT_LT(borderLo.y, fillLo.y);
    EXPECT_GT(borderHi.y, fillHi.y);

    // Only the text's alpha changes and effectColor is left alone, so the outline has to take its
    // fade from the text.
    text->color.a = 0.0f;
    driver.Step();
    EXPECT_FALSE(FindColor(render->ReadFrame(), 0xff00ff, borderLo, borderHi));
}

TEST_F(TextTest, AnUnknownFontFallsBackToTheDefaultWithOneWarning) {
    Text* text = Label("still readable");
    text->font = "NoSuchFont";
    text->color = Color::FromHex(0x00ff00);
    // Two frames are drawn so that a warning repeated on every frame would show up in the count.
    driver.Step(2);
    glm::ivec2 lo, hi;
    EXPECT_TRUE(FindColor(render->ReadFrame(), 0x00ff00, lo, hi));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "NoSuchFont"), 1);
}

}  // namespace

TEST_F(TextTest, AGrowingLabelKeepsFewFontsOpenAndIsRenderedExactlyOnceItsSizeHolds) {
    Text* text = Label("Drumfall");
    text->color = Color::FromHex(0xffff00);
    driver.Step();
    glm::ivec2 lo, hi;
    ASSERT_TRUE(FindColor(render->ReadFrame(), 0xffff00, lo, hi));
    const int width = hi.x - lo.x;
    // Forty frames of growth that pauses every other frame, at twenty pixel sizes: the font
    // library keeps its few fonts and the label keeps to a few stepped sizes, not one per pause.
    const int64_t before = render->textures().texturesMade();
    for (int frame = 1; frame <= 40; ++frame) {
        text->transform()->localScale = glm::vec3(1.0f + 0.04f * static_cast<float>(frame / 2));
        driver.Step();
        EXPECT_LE(FontLibrary::OpenCount(), FontLibrary::MOST_OPEN);
    }
    EXPECT_LE(render->textures().texturesMade() - before, 4);

    // Held still: after a few frames the exact size replaces the stepped one, and stays.
    driver.Step(RenderContext::SETTLE_FRAMES + 1);
    const int64_t settled = render->textures().texturesMade();
    driver.Step(5);
    EXPECT_EQ(render->textures().texturesMade(), settled);
    ASSERT_TRUE(FindColor(render->ReadFrame(), 0xffff00, lo, hi));
    EXPECT_NEAR(hi.x - lo.x, width * 1.8, 6) << "drawn at its full size";
}
