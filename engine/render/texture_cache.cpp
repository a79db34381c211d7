#include "engine/render/texture_cache.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {

// A cache entry with its size and placement; pictures and pixels are filled in by the caller.
CachedTexture Entry(SDL_Texture* texture, int width, int height, glm::vec2 offset, int64_t frame) {
    CachedTexture entry;
    entry.texture = texture;
    entry.width = width;
    entry.height = height;
    entry.offset = offset;
    entry.lastUsedFrame = frame;
    return entry;
}

// The longest run of rows whose pixels all have full alpha, as [top, bottom).
std::pair<int, int> OpaqueRows(const Image& image) {
    int bestTop = 0, bestBottom = 0, runTop = 0;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
        bool opaque = true;
        for (int x = 0; x < image.width && opaque; ++x) opaque = (row[x] >> 24) == 0xffu;
        if (!opaque) {
            runTop = y + 1;
            continue;
        }
        if (y + 1 - runTop > bestBottom - bestTop) {
            bestTop = runTop;
            bestBottom = y + 1;
        }
    }
    return {bestTop, bestBottom};
}

// Multiplies each colour by its alpha, in place, as pixman expects.
void Premultiply(Image& image) {
    for (uint32_t& p : image.pixels) {
        const uint32_t a = p >> 24;
        if (a == 255) continue;
        if (a == 0) {
            p = 0;
            continue;
        }
        auto channel = [a](uint32_t c) { return (c * a + 127u) / 255u; };
        p = (a << 24) | (channel((p >> 16) & 0xffu) << 16) | (channel((p >> 8) & 0xffu) << 8) | channel(p & 0xffu);
    }
}

}  // namespace

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
    pictures_ = false;
}

void TextureCache::UseCanvasPictures() {
    Clear();
    renderer_ = nullptr;
    pictures_ = true;
}

void TextureCache::Free(const CachedTexture& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.picture) pixman_image_unref(entry.picture);
}

const CachedTexture* TextureCache::Find(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUsedFrame = frame_;
    return &it->second;
}

const CachedTexture* TextureCache::Insert(const std::string& key, Image&& image, glm::vec2 offset,
                                          bool premultiplied) {
    if (image.empty()) return nullptr;
    if (pictures_) {
        // The picture keeps the image's own pixels: no copy is made, however large the sprite.
        if (!premultiplied) Premultiply(image);
        CachedTexture entry = Entry(nullptr, image.width, image.height, offset, frame_);
        std::tie(entry.opaqueTop, entry.opaqueBottom) = OpaqueRows(image);
        entry.pixels = std::move(image.pixels);
        entry.picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, entry.width, entry.height, entry.pixels.data(),
                                                 entry.width * 4);
        if (!entry.picture) {
            Log::Warning(Log::Cat("picture ", entry.width, "x", entry.height, " could not be made"));
            return nullptr;
        }
        ++made_;
        return &Add(key, std::move(entry));
    }
    if (!renderer_) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) {
        Log::Warning(Log::Cat("texture ", image.width, "x", image.height, " could not be made: ", SDL_GetError()));
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++made_;
    CachedTexture entry = Entry(texture, image.width, image.height, offset, frame_);
    std::tie(entry.opaqueTop, entry.opaqueBottom) = OpaqueRows(image);
    return &Add(key, std::move(entry));
}

const CachedTexture* TextureCache::ForSprite(const Sprite& sprite, int width, int height) {
    if (!sprite.isVector()) {
        width = sprite.nativePixels().x;
        height = sprite.nativePixels().y;
    }
    const std::string key =
        "sprite:" + std::to_string(sprite.id()) + ":" + std::to_string(width) + "x" + std::to_string(height);
    if (const CachedTexture* hit = Find(key)) return hit;
    if (pictures_ && sprite.isVector() && static_cast<int64_t>(width) * height >= UNIFORM_PROBE_AREA) {
        // A large picture of one plain colour (a dimmer, a flat panel) is kept as its one pixel:
        // the canvas fills its box with that colour instead of blending megabytes of copies.
        Image probe = sprite.Rasterize(UNIFORM_PROBE_SIDE, UNIFORM_PROBE_SIDE, true);
        const bool uniform = !probe.empty() && std::all_of(probe.pixels.begin(), probe.pixels.end(),
                                                           [&](uint32_t p) { return p == probe.pixels.front(); });
        if (uniform) {
            Image pixel(1, 1, probe.pixels.front());
            return Insert(key, std::move(pixel), {0.0f, 0.0f}, true);
        }
    }
    // Pictures for a canvas take cairo's premultiplied pixels as they are.
    const bool premultiplied = pictures_ && sprite.isVector();
    return Insert(key, sprite.Rasterize(width, height, premultiplied), {0.0f, 0.0f}, premultiplied);
}

const CachedTexture* TextureCache::ForKey(const std::string& key, const std::function<Image(glm::vec2& offset)>& make) {
    if (const CachedTexture* hit = Find(key)) return hit;
    glm::vec2 offset{0.0f};
    Image image = make(offset);
    return Insert(key, std::move(image), offset);
}

const CachedTexture* TextureCache::ForTarget(const std::string& key, int width, int height, bool& fresh) {
    fresh = false;
    if (const CachedTexture* hit = Find(key); hit && hit->width == width && hit->height == height) return hit;
    if (auto it = entries_.find(key); it != entries_.end()) Erase(it);
    if (!renderer_ || width < 1 || height < 1) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    ++made_;
    fresh = true;
    CachedTexture entry = Entry(texture, width, height, glm::vec2(0.0f), frame_);
    entry.opaqueBottom = height;
    return &Add(key, std::move(entry));
}

const CachedTexture* TextureCache::ForPixels(const std::string& key, int width, int height, const uint32_t* pixels) {
    const CachedTexture* entry = Find(key);
    if (!entry || entry->width != width || entry->height != height) {
        if (auto it = entries_.find(key); it != entries_.end()) Erase(it);
        if (!renderer_ || width < 1 || height < 1) return nullptr;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        ++made_;
        entry = &Add(key, Entry(texture, width, height, glm::vec2(0.0f), frame_));
    }
    SDL_UpdateTexture(entry->texture, nullptr, pixels, width * 4);
    return entry;
}

CachedTexture& TextureCache::Add(const std::string& key, CachedTexture&& entry) {
    bytes_ += BytesOf(entry);
    return entries_[key] = std::move(entry);
}

void TextureCache::Erase(std::unordered_map<std::string, CachedTexture>::iterator it) {
    bytes_ -= BytesOf(it->second);
    Free(it->second);
    entries_.erase(it);
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (frame_ - it->second.lastUsedFrame > IDLE_FRAMES) Erase(it);
        it = next;
    }
    if (bytes_ <= budget_) return;
    // Over budget this can run every frame, so the candidates are iterators in a kept buffer:
    // no key is copied and nothing is allocated once the buffer has grown.
    idle_.clear();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (frame_ - it->second.lastUsedFrame > SHORT_IDLE_FRAMES) idle_.push_back(it);
    }
    std::sort(idle_.begin(), idle_.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsedFrame < b->second.lastUsedFrame; });
    for (const auto& it : idle_) {
        if (bytes_ <= budget_) break;
        Erase(it);
    }
    idle_.clear();
}

void TextureCache::DropUnusedThisFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->second.lastUsedFrame != frame_) Erase(it);
        it = next;
    }
}

void TextureCache::Clear() {
    for (auto& [key, entry] : entries_) Free(entry);
    entries_.clear();
    bytes_ = 0;
}

}  // namespace engine
