#include "engine/render/static_layer.h"

#include <cstring>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// FNV-1a over raw bytes: a change anywhere in what the layer shows changes the signature.
struct Hasher {
    uint64_t value = 1469598103934665603ull;
    template <class T>
    void Add(const T& item) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &item, sizeof(T));
        for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
    }
};

}  // namespace

uint64_t StaticLayer::Signature(const RenderContext& context, bool& cacheable) const {
    Hasher hash;
    const CameraView& view = context.view();
    hash.Add(view.center);
    hash.Add(view.orthographicSize);
    hash.Add(view.pixelWidth);
    hash.Add(view.pixelHeight);
    hash.Add(context.textureScale());
    const Camera* camera = Camera::main();
    hash.Add(camera ? camera->backgroundColor : Camera::DEFAULT_BACKGROUND);
    cacheable = true;
    for (const Member& m : members_) {
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(m.renderer);
        if (!sprite) {
            cacheable = false;
            return 0;
        }
        hash.Add(sprite);
        hash.Add(m.world);
        hash.Add(sprite->sprite.get());
        hash.Add(sprite->color);
        hash.Add(sprite->size);
        hash.Add(sprite->flipX);
        hash.Add(sprite->flipY);
    }
    return hash.value;
}

void StaticLayer::DrawMembers(RenderContext& context) {
    for (const Member& m : members_) m.renderer->Render(context, m.world);
}

uint32_t StaticLayer::Background() {
    const Camera* camera = Camera::main();
    return Canvas::Premultiplied(camera ? camera->backgroundColor.WithAlpha(1.0f) : Camera::DEFAULT_BACKGROUND);
}

void StaticLayer::RenderOnCanvas(RenderContext& context, uint64_t signature) {
    const CameraView& view = context.view();
    const bool fresh = !picture_.valid() || picture_.width() != view.pixelWidth || picture_.height() != view.pixelHeight;
    if (!picture_.Allocate(view.pixelWidth, view.pixelHeight, true)) {
        DrawMembers(context);
        return;
    }
    if (fresh || signature != drawnSignature_) {
        // Drawn over the frame's own clear colour, so the members compose exactly as they would
        // on the frame and the result is opaque.
        CameraView own = view;
        own.origin = {0.0f, 0.0f};
        picture_.Fill(Background());
        RenderContext inner(picture_, own, context.textures(), context.textureScale());
        DrawMembers(inner);
        drawnSignature_ = signature;
        ++redraws_;
    }
    context.canvas()->Copy(picture_.picture(), static_cast<int>(view.origin.x), static_cast<int>(view.origin.y));
}

void StaticLayer::Render(RenderContext& context, const glm::mat4& world) {
    (void)world;
    bool cacheable = false;
    const uint64_t signature = Signature(context, cacheable);
    if (context.canvas()) {
        if (cacheable) {
            RenderOnCanvas(context, signature);
        } else {
            picture_.Release();
            DrawMembers(context);
        }
        return;
    }
    SDL_Renderer* sdl = context.sdl();
    bool fresh = false;
    const CachedTexture* target =
        cacheable ? context.textures().ForTarget("layer:" + std::to_string(reinterpret_cast<uintptr_t>(this)),
                                                 context.view().pixelWidth, context.view().pixelHeight, fresh)
                  : nullptr;
    if (!target) {
        DrawMembers(context);
        return;
    }
    if (fresh || signature != drawnSignature_) {
        SDL_Texture* previous = SDL_GetRenderTarget(sdl);
        if (SDL_SetRenderTarget(sdl, target->texture) != 0) {
            DrawMembers(context);
            return;
        }
        // The frame's own clear colour underneath, so the members compose exactly as they would
        // on the frame and the result is opaque.
        const Camera* camera = Camera::main();
        const Color background = camera ? camera->backgroundColor : Camera::DEFAULT_BACKGROUND;
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, Color::Byte(background.r), Color::Byte(background.g), Color::Byte(background.b),
                               255);
        SDL_RenderClear(sdl);
        DrawMembers(context);
        SDL_SetRenderTarget(sdl, previous);
        drawnSignature_ = signature;
        ++redraws_;
    }
    SDL_RenderCopy(sdl, target->texture, nullptr, nullptr);
}

}  // namespace engine
