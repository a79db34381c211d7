// IconScaler: bilinear filtering on straight-alpha ARGB pixels, each channel on its own.
#include "src/moreapps/icon_scaler.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t Mix(uint32_t a, uint32_t b, uint32_t c, uint32_t d, float fx, float fy) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float top = static_cast<float>((a >> shift) & 0xff) * (1 - fx) + static_cast<float>((b >> shift) & 0xff) * fx;
        const float bottom =
            static_cast<float>((c >> shift) & 0xff) * (1 - fx) + static_cast<float>((d >> shift) & 0xff) * fx;
        const float value = std::clamp(top * (1 - fy) + bottom * fy, 0.0f, 255.0f);
        out |= static_cast<uint32_t>(std::lround(value)) << shift;
    }
    return out;
}

}  // namespace

void IconScaler::ResizeBilinear(engine::Image& image, int width, int height) {
    if (image.empty() || width <= 0 || height <= 0) return;
    if (image.width == width && image.height == height) return;
    engine::Image scaled(width, height);
    // Pixel centres map onto pixel centres, so both edges are sampled evenly.
    const float sx = static_cast<float>(image.width) / static_cast<float>(width);
    const float sy = static_cast<float>(image.height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        const float v = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(image.height - 1));
        const int y0 = static_cast<int>(v);
        const int y1 = std::min(y0 + 1, image.height - 1);
        for (int x = 0; x < width; ++x) {
            const float u =
                std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(image.width - 1));
            const int x0 = static_cast<int>(u);
            const int x1 = std::min(x0 + 1, image.width - 1);
            scaled.pixels[static_cast<size_t>(y) * width + x] =
                Mix(image.At(x0, y0), image.At(x1, y0), image.At(x0, y1), image.At(x1, y1), u - x0, v - y0);
        }
    }
    image = std::move(scaled);
}
