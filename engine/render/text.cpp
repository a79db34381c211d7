#include "engine/render/text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/font_library.h"
#include "engine/render/outline.h"
#include "engine/render/rect_transform.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

static_assert(std::string_view(Text::DEFAULT_FONT) == FontLibrary::DEFAULT_FONT, "one default face for the game");

namespace {

// Both helpers rely on the order of TextAnchor, three values to a row: LowerCenter is 7, so column
// 1 and row 2.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

int MeasureWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Breaks one paragraph into lines no wider than maxWidth pixels, at spaces; a single word longer
// than the width stays whole on its own line.
void WrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth, std::vector<std::string>& out) {
    // A width of 0 means no wrapping, which is what a label without a RectTransform gets. An empty
    // paragraph measures 0 and still yields one empty line, so blank lines survive.
    if (maxWidth <= 0 || MeasureWidth(font, paragraph) <= maxWidth) {
        out.push_back(paragraph);
        return;
    }
    std::string line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The whole candidate is measured, so the space before the word counts too. With a limit
        // of 100, if "aaa bbb" measures 120, "aaa" is pushed, the space is dropped and "bbb"
        // starts the next line.
        if (!line.empty() && MeasureWidth(font, candidate) > maxWidth) {
            out.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        start = end + 1;
    }
    out.push_back(line);
}

// Draws white glyphs of every line into one image; `inset` is the extra border an outlined font adds.
Image RenderLines(TTF_Font* font, const std::vector<std::string>& lines, const std::vector<int>& widths, int blockWidth,
                  int blockHeight, int lineSkip, TextAnchor alignment, int inset) {
    Image image(blockWidth + 2 * inset, blockHeight + 2 * inset);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) continue;
        // The loop below needs 32-bit pixels with alpha in the top byte.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) continue;
        // In a block 100 wide, a line of 60 leaves 40 free, so it starts at 0, 20 or 40. The inset
        // is not added: an outlined surface already has its glyph bodies that far in.
        const int free = blockWidth - widths[i];
        const int x0 = Column(alignment) == 0 ? 0 : Column(alignment) == 1 ? free / 2 : free;
        const int y0 = static_cast<int>(i) * lineSkip;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= image.height) continue;
            // The pitch is in bytes and may exceed four times the width, so the row is found
            // before the cast.
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= image.width) continue;
                const uint32_t src = row[x] >> 24;
                if (src == 0) continue;
                uint32_t& dst = image.pixels[static_cast<size_t>(ty) * image.width + tx];
                // Lines overlap when the line skip is less than the surface height, so coverage is
                // combined instead of overwritten: 128 over 128 gives 128 + 64 = 192.
                const uint32_t over = src + ((dst >> 24) * (255 - src) + 127) / 255;  // white over white
                dst = (std::min<uint32_t>(over, 255) << 24) | 0x00ffffff;
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
    return image;
}

}  // namespace

float Text::WrapWidth() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect ? rect->size.x : 0.0f;
}

int Text::PixelSizeFor(float pixelsPerUnit, float worldScale) const {
    // A font size of 0.5 at 100 pixels per unit and scale 1 gives 50 pixels. The result is at
    // least 1, so 0 can mean "not drawn yet" in lastPixelSize_.
    const float px = std::abs(fontSize) * pixelsPerUnit * std::max(worldScale, 0.01f);
    return std::clamp(static_cast<int>(std::lround(px)), 1, FontLibrary::MAX_PIXEL_SIZE);
}

Text::Layout Text::MakeLayout(int pixelSize) const {
    Layout layout;
    TTF_Font* face = FontLibrary::Get(font, pixelSize);
    if (!face || text.empty()) return layout;
    // Converts the box width to font pixels: 4 units at font size 0.5 and 50 pixels is 4 * 50 /
    // 0.5 = 400. The floor of 1e-4 prevents a division by zero.
    const int wrap =
        static_cast<int>(WrapWidth() * static_cast<float>(pixelSize) / std::max(std::abs(fontSize), 1e-4f));
    size_t start = 0;
    // The test is <= so that text ending in '\n' gets a last, empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        WrapParagraph(face, text.substr(start, end - start), wrap, layout.lines);
        start = end + 1;
    }
    layout.lineSkip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(face) * lineSpacing)));
    for (const std::string& line : layout.lines) {
        layout.lineWidths.push_back(MeasureWidth(face, line));
        layout.width = std::max(layout.width, layout.lineWidths.back());
    }
    // Only the last line counts with its full height: three lines with skip 20 and font height 24
    // make 64. There is at least one line here, since WrapParagraph pushes one for each paragraph.
    layout.height = layout.lineSkip * static_cast<int>(layout.lines.size() - 1) + TTF_FontHeight(face);
    return layout;
}

void Text::BlockRect(glm::vec2 blockSize, glm::vec2& localMin, glm::vec2& localMax) const {
    glm::vec2 boxMin{0.0f}, boxMax{0.0f};
    if (const RectTransform* rect = GetComponent<RectTransform>()) {
        boxMin = rect->localMin();
        boxMax = rect->localMax();
    }
    // Y points up, so the upper edge is boxMax.y. In a box from -2 to 2, a centred block 1 wide
    // starts at -0.5; one wider than the box sticks out equally on both sides.
    const int column = Column(alignment), row = Row(alignment);
    const float left = column == 0   ? boxMin.x
                       : column == 1 ? (boxMin.x + boxMax.x - blockSize.x) * 0.5f
                                     : boxMax.x - blockSize.x;
    const float top = row == 0   ? boxMax.y
                      : row == 1 ? (boxMin.y + boxMax.y + blockSize.y) * 0.5f
                                 : boxMin.y + blockSize.y;
    localMin = {left, top - blockSize.y};
    localMax = {left + blockSize.x, top};
}

glm::vec2 Text::PreferredSize() const {
    const int px = PixelSizeFor(Camera::MainView().pixelsPerUnit(), 1.0f);
    const Layout layout = MakeLayout(px);
    // Dividing by the rounded pixel size cancels the rounding: the em stays exactly fontSize units
    // high.
    const float unitsPerPixel = std::abs(fontSize) / static_cast<float>(px);
    return glm::vec2(layout.width, layout.height) * unitsPerPixel;
}

void Text::SetFitted(std::string_view full, float maxWidth) {
    // Far more than any label shows: a longer text is not even measured whole.
    constexpr size_t MOST_BYTES = 512;
    text = std::string(full);
    if (full.size() <= MOST_BYTES && PreferredSize().x <= maxWidth) return;
    // ends[k]: the bytes of the first k characters, up to about MOST_BYTES.
    std::vector<size_t> ends;
    for (size_t at = 0; at <= full.size(); ++at) {
        if (at < full.size() && (static_cast<unsigned char>(full[at]) & 0xC0) == 0x80) continue;
        ends.push_back(at);
        if (at >= MOST_BYTES) break;
    }
    auto cut = [&](size_t characters) { return std::string(full.substr(0, ends[characters])) + "..."; };
    // The most characters that fit with the dots, by binary search.
    size_t lo = 0, hi = ends.size() - 1;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        text = cut(mid);
        if (PreferredSize().x <= maxWidth) lo = mid;
        else hi = mid - 1;
    }
    text = cut(lo);
}

Bounds Text::bounds() const {
    glm::vec2 lo, hi;
    BlockRect(PreferredSize(), lo, hi);
    return WorldBoundsOfRect(transform()->localToWorldMatrix(), lo, hi);
}

void Text::Render(RenderContext& context, const glm::mat4& world) {
    if (text.empty() || color.a <= 0.0f || fontSize == 0.0f) return;
    const float worldScale = std::max(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])));
    // Glyphs are rendered for the screen's pixels, one texture pixel per screen pixel; while the
    // label's size changes (a popup scaling in, a pulse) the scale is rounded up to a few steps
    // instead, until the size has held for a few frames: otherwise the animation would render the
    // text anew, and open the font at another size, at every frame it pauses on.
    const float ppu = context.view().pixelsPerUnit();
    const int exactPx = PixelSizeFor(ppu, worldScale);
    const bool steady = RenderContext::Settled({exactPx, 1}, sizes_);
    const float renderScale = steady ? std::max(worldScale, 0.01f) : RenderContext::ScaleStep(worldScale);
    const int px = steady ? exactPx : PixelSizeFor(ppu, renderScale);
    const float unitsPerPixel = 1.0f / (ppu * renderScale);

    const Outline* outline = GetComponent<Outline>();
    const int outlinePx = outline && outline->enabled() && outline->effectColor.a > 0.0f
                              ? std::max(1, static_cast<int>(std::lround(outline->thickness() / unitsPerPixel)))
                              : 0;
    const std::string key = font + "|" + std::to_string(px) + "|" + std::to_string(static_cast<int>(alignment)) + "|" +
                            std::to_string(lineSpacing) + "|" + std::to_string(WrapWidth()) + "|" + text;

    // The layout is only worked out when a texture has to be made; the block's size is kept in the
    // cache entry's offset so a cached label costs one lookup.
    const CachedTexture* fill = context.textures().ForKey("text:" + key, [&](glm::vec2& size) {
        const Layout layout = MakeLayout(px);
        size = {layout.width, layout.height};
        return RenderLines(FontLibrary::Get(font, px), layout.lines, layout.lineWidths, layout.width, layout.height,
                           layout.lineSkip, alignment, 0);
    });
    if (!fill) return;
    const glm::vec2 blockPixels = fill->offset;
    glm::vec2 lo, hi;
    BlockRect(blockPixels * unitsPerPixel, lo, hi);

    if (outlinePx > 0) {
        const CachedTexture* border =
            context.textures().ForKey("outline:" + std::to_string(outlinePx) + ":" + key, [&](glm::vec2& size) {
                const Layout layout = MakeLayout(px);
                size = {layout.width, layout.height};
                return RenderLines(FontLibrary::Get(font, px, outlinePx), layout.lines, layout.lineWidths, layout.width,
                                   layout.height, layout.lineSkip, alignment, outlinePx);
            });
        if (border) {
            const glm::vec2 inset(static_cast<float>(outlinePx) * unitsPerPixel);
            Color tint = outline->effectColor;
            tint.a *= color.a;
            context.DrawQuad(*border, world, lo - inset, hi + inset, tint);
        }
    }
    context.DrawQuad(*fill, world, lo, hi, color);
}

}  // namespace engine
