// TextureCache: owns every texture the renderer makes: SDL textures for an SDL renderer, or
// pixman pictures (premultiplied) when the frame is drawn on a Canvas. Textures are made on demand
// from a key (a sprite at a pixel size, or a laid-out text) and freed when they have not been used
// for a while, or all at once when the renderer goes away. Nothing outside holds a texture across
// frames, so no texture can outlive its renderer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/image.h"

namespace engine {

class Sprite;

struct CachedTexture {
    SDL_Texture* texture = nullptr;   // drawn by an SDL renderer
    pixman_image_t* picture = nullptr;  // drawn on a Canvas, over `pixels`
    int width = 0;  // pixels
    int height = 0;
    glm::vec2 offset{0.0f};  // free use by the maker (text layout keeps its anchor here)
    int64_t lastUsedFrame = 0;
    // The longest run of rows [opaqueTop, opaqueBottom) whose every pixel is fully opaque: drawn
    // over the frame without blending, which a software renderer does far faster.
    int opaqueTop = 0;
    int opaqueBottom = 0;

    std::vector<uint32_t> pixels;  // a picture's premultiplied pixels

    CanvasPicture canvasPicture() const { return {picture, width, height, opaqueTop, opaqueBottom}; }
};

class TextureCache {
public:
    // Textures unused for this many drawn frames are freed.
    static constexpr int64_t IDLE_FRAMES = 240;
    // Beyond the budget, textures unused for this many frames are freed sooner, the longest
    // unused first: an intro animation leaves dozens of pictures at passing sizes behind.
    static constexpr int64_t SHORT_IDLE_FRAMES = 30;
    // Bytes of textures kept before the short rule applies (unlimited until set).
    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t bytes() const { return bytes_; }

    explicit TextureCache(SDL_Renderer* renderer = nullptr) : renderer_(renderer) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void SetRenderer(SDL_Renderer* renderer);
    // From now on textures are pixman pictures for drawing on a Canvas (no SDL renderer).
    void UseCanvasPictures();
    bool canvasPictures() const { return pictures_; }

    // Vector sprites asked for at this many pixels or more are first drawn small, UNIFORM_PROBE_SIDE
    // a side: when every pixel comes out the same, the picture is kept as that one pixel.
    static constexpr int64_t UNIFORM_PROBE_AREA = 256 * 256;
    static constexpr int UNIFORM_PROBE_SIDE = 48;

    // The sprite drawn at width x height pixels (a bitmap sprite keeps its own size; a large plain
    // one drawn on a canvas is one pixel, which the canvas stretches as a fill).
    const CachedTexture* ForSprite(const Sprite& sprite, int width, int height);
    // A texture under an arbitrary key; `make` draws the image (and may set the offset) on a miss.
    // Null when the image is empty.
    const CachedTexture* ForKey(const std::string& key, const std::function<Image(glm::vec2& offset)>& make);

    // A texture to draw into, width x height pixels, under `key`; `fresh` is set when it was just
    // made (its content is undefined until drawn). Null when the renderer cannot draw into textures
    // (and with canvas pictures, where layers keep canvases of their own).
    const CachedTexture* ForTarget(const std::string& key, int width, int height, bool& fresh);

    // A texture under `key` holding `pixels` (ARGB, width x height), made again only when the
    // size changes; for pictures made anew every frame. SDL renderers only.
    const CachedTexture* ForPixels(const std::string& key, int width, int height, const uint32_t* pixels);

    // Called once per drawn frame: frees what has been idle too long.
    void EndFrame();
    // Frees every texture the frame just drawn did not use (after the first frame of a new scene:
    // the last scene's pictures would otherwise stay beside the new ones for IDLE_FRAMES).
    void DropUnusedThisFrame();
    void Clear();
    size_t size() const { return entries_.size(); }
    // How many textures were made since the cache was created (tests see re-rasterising with it).
    int64_t texturesMade() const { return made_; }

private:
    const CachedTexture* Find(const std::string& key);
    // `image` is given up to the cache; `premultiplied` says its colours are multiplied already.
    const CachedTexture* Insert(const std::string& key, Image&& image, glm::vec2 offset, bool premultiplied = false);
    CachedTexture& Add(const std::string& key, CachedTexture&& entry);
    // Frees one entry and forgets its bytes.
    void Erase(std::unordered_map<std::string, CachedTexture>::iterator it);
    static void Free(const CachedTexture& entry);
    static size_t BytesOf(const CachedTexture& entry) { return static_cast<size_t>(entry.width) * entry.height * 4; }

    SDL_Renderer* renderer_ = nullptr;
    bool pictures_ = false;
    std::unordered_map<std::string, CachedTexture> entries_;
    std::vector<std::unordered_map<std::string, CachedTexture>::iterator> idle_;  // EndFrame's scratch
    int64_t frame_ = 0;
    int64_t made_ = 0;
    size_t bytes_ = 0;
    size_t budget_ = SIZE_MAX;
};

}  // namespace engine
