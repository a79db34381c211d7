// Sprite: a picture with a size in world units and a pivot. Vector sprites come from SVG files and
// are rasterised by librsvg at whatever pixel size the screen needs, so they stay crisp at any
// window size; bitmap sprites come from PNG files. Sprites loaded from resources are cached by path
// for the life of the program; a failed load is remembered too, so it is reported once.
//
// Authoring scale: 100 SVG (or PNG) pixels make one world unit.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine_context.h"
#include "engine/render/image.h"

typedef struct _RsvgHandle RsvgHandle;

namespace engine {

class Sprite {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // "sprites/pad_kick" finds sprites/pad_kick.svg or .png among the resource roots. Null (and one
    // logged error) when the file is missing or unreadable.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // A vector sprite from SVG text, for shapes the engine draws itself (particles, widgets).
    static std::shared_ptr<Sprite> FromSvgText(std::string name, std::string_view svg,
                                               float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    static std::shared_ptr<Sprite> FromImage(std::string name, Image image,
                                             float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    // Forgets the cache of loaded sprites (tests; sprites still in use stay alive).
    static void ClearCache();

    const std::string& name() const { return name_; }
    uint64_t id() const { return id_; }
    bool isVector() const { return svg_ != nullptr; }
    // Size in world units at scale 1.
    glm::vec2 size() const { return size_; }
    // The point the sprite hangs on, as a fraction of its size from the bottom left; the centre by default.
    glm::vec2 pivot{0.5f, 0.5f};
    // The sprite's rectangle in its own units around the pivot.
    glm::vec2 localMin() const { return -pivot * size_; }
    glm::vec2 localMax() const { return (glm::vec2(1.0f) - pivot) * size_; }

    // The picture at exactly width x height pixels (each side kept within 1 to Image::MAX_SIDE).
    // Bitmaps ignore the size and give their own pixels (the renderer scales them); vector sprites
    // are drawn anew at that size. Empty when the document cannot be drawn. `premultiplied` leaves
    // a vector sprite's colours multiplied by their alpha, as cairo draws them (a bitmap's pixels
    // stay straight whatever it says).
    Image Rasterize(int width, int height, bool premultiplied = false) const;
    // The bitmap's own pixel size, or the SVG's authored size in pixels.
    glm::ivec2 nativePixels() const { return nativePixels_; }

private:
    Sprite() = default;
    static std::shared_ptr<Sprite> FromSvgBytes(std::string name, std::string_view bytes, float pixelsPerUnit);
    // A side in pixels as a whole number within 1 to Image::MAX_SIDE, whatever the double held.
    static int PixelCount(double side);

    std::string name_;
    uint64_t id_ = 0;
    glm::vec2 size_{1.0f};
    glm::ivec2 nativePixels_{100, 100};
    RsvgHandle* svg_ = nullptr;
    double svgWidth_ = 100.0;
    double svgHeight_ = 100.0;
    Image bitmap_;
    mutable bool drawFailed_ = false;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        uint64_t nextId = 1;
    };
    static inline uint64_t& nextId = Context<State>().nextId;
};

}  // namespace engine
