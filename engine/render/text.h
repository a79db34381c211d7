// Text: a label drawn with a TrueType font. The font size is in world units (the em height), so a
// label keeps its place in the layout at any window size; the glyphs are rendered for the pixels
// the screen needs at that size. Lines break at '\n' and, when the object has a RectTransform, at
// word boundaries to fit its width; the alignment places the lines inside that box, or around the
// object's origin without one. An Outline on the same object draws a border under the glyphs.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Renderer {
public:
    std::string text;
    std::string font = DEFAULT_FONT;
    float fontSize = 0.5f;  // world units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color = Color::WHITE;
    float lineSpacing = 1.0f;  // multiple of the font's line height

    static constexpr const char* DEFAULT_FONT = "DejaVuSans-Bold";

    // Size of the laid-out text in local world units (before the object's scale).
    glm::vec2 PreferredSize() const;
    // Sets `text` to `full`, or to its longest beginning that with "..." after it is at most
    // `maxWidth` local units wide as drawn (never cut inside a UTF-8 character): a label of
    // outside text keeps to its place however wide its glyphs or long the text.
    void SetFitted(std::string_view full, float maxWidth);
    Bounds bounds() const override;
    void Render(RenderContext& context, const glm::mat4& world) override;

private:
    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> lineWidths;  // pixels
        int width = 0;                // pixels
        int height = 0;
        int lineSkip = 0;
    };
    Layout MakeLayout(int pixelSize) const;
    // The block's rectangle in local units for a layout of width x height pixels at `unitsPerPixel`.
    void BlockRect(glm::vec2 blockSize, glm::vec2& localMin, glm::vec2& localMax) const;
    float WrapWidth() const;
    int PixelSizeFor(float pixelsPerUnit, float worldScale) const;

    RenderContext::SizeHistory sizes_;  // the exact font size in pixels (x) of the last frames drawn
};

}  // namespace engine
