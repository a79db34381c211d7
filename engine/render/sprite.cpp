#include "engine/render/sprite.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    return cache;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

int Sprite::PixelCount(double side) {
    if (!(side >= 1.0)) return 1;  // also NaN
    return static_cast<int>(std::min<double>(side, Image::MAX_SIDE) + 0.5);
}

Sprite::~Sprite() {
    if (svg_) g_object_unref(svg_);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    auto file = Resources::Locate(path);
    if (!file) {
        Log::Error(Log::Cat("sprite not found: ", path));
    } else if (auto bytes = ReadFileBytes(*file, Resources::MAX_FILE_BYTES); !bytes) {
        Log::Error(Log::Cat("sprite unreadable: ", file->string()));
    } else if (EndsWith(file->string(), ".png")) {
        if (auto image = Image::DecodePng(*bytes, file->string().c_str())) {
            sprite = FromImage(std::string(path), std::move(*image));
        }
    } else {
        std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        sprite = FromSvgBytes(std::string(path), text, DEFAULT_PIXELS_PER_UNIT);
    }
    cache.emplace(std::string(path), sprite);  // a failure is cached too: reported once
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromSvgText(std::string name, std::string_view svg, float pixelsPerUnit) {
    return FromSvgBytes(std::move(name), svg, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromSvgBytes(std::string name, std::string_view bytes, float pixelsPerUnit) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!handle) {
        Log::Error(Log::Cat("sprite ", name, ": not a readable SVG (", error ? error->message : "unknown error", ")"));
        if (error) g_error_free(error);
        return nullptr;
    }
    double w = 0.0, h = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0.0 || h <= 0.0) {
        // No width and height: fall back to the view box, then to one world unit.
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
        w = hasViewBox && viewBox.width > 0 ? viewBox.width : pixelsPerUnit;
        h = hasViewBox && viewBox.height > 0 ? viewBox.height : pixelsPerUnit;
    }
    // A size the document claims is checked before anything is drawn or converted to pixels.
    if (!std::isfinite(w) || !std::isfinite(h) || w > Image::MAX_SIDE || h > Image::MAX_SIDE) {
        Log::Error(Log::Cat("sprite ", name, ": its size ", w, "x", h, " is beyond the ", Image::MAX_SIDE,
                            " pixels a side a picture may have"));
        g_object_unref(handle);
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name_ = std::move(name);
    sprite->id_ = nextId++;
    sprite->svg_ = handle;
    sprite->svgWidth_ = w;
    sprite->svgHeight_ = h;
    sprite->nativePixels_ = {PixelCount(w), PixelCount(h)};
    sprite->size_ = {static_cast<float>(w) / pixelsPerUnit, static_cast<float>(h) / pixelsPerUnit};
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromImage(std::string name, Image image, float pixelsPerUnit) {
    if (image.empty()) {
        Log::Error(Log::Cat("sprite ", name, ": empty image"));
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name_ = std::move(name);
    sprite->id_ = nextId++;
    sprite->nativePixels_ = {image.width, image.height};
    sprite->size_ = {static_cast<float>(image.width) / pixelsPerUnit, static_cast<float>(image.height) / pixelsPerUnit};
    sprite->bitmap_ = std::move(image);
    return sprite;
}

void Sprite::ClearCache() { Cache().clear(); }

Image Sprite::Rasterize(int width, int height, bool premultiplied) const {
    if (!svg_) return bitmap_;
    // A document librsvg could not draw once (too deep, too many references) is not tried again:
    // each try can cost as much as the first, frame after frame.
    if (drawFailed_) return {};
    width = std::clamp(width, 1, Image::MAX_SIDE);
    height = std::clamp(height, 1, Image::MAX_SIDE);
    Image image(width, height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    // Stretch the authored picture over exactly the pixels asked for.
    cairo_scale(cr, width / svgWidth_, height / svgHeight_);
    const RsvgRectangle viewport{0.0, 0.0, svgWidth_, svgHeight_};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(svg_, cr, &viewport, &error)) {
        Log::Warning(
            Log::Cat("sprite ", name_, ": could not be drawn (", error ? error->message : "unknown error", ")"));
        if (error) g_error_free(error);
        drawFailed_ = true;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (drawFailed_) return {};
    if (premultiplied) return image;
    image.Unpremultiply();  // cairo's ARGB32 is premultiplied and native-endian: SDL's ARGB8888 layout
    return image;
}

}  // namespace engine
