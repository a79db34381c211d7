// Fuzz target: an SVG sprite file, loaded and drawn small as the renderer would. A document that
// loads must have a size within the limit, and drawing must give the pixels asked for or nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/sprite.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const auto sprite =
        engine::Sprite::FromSvgText("fuzzed", std::string_view(reinterpret_cast<const char*>(data), size));
    if (!sprite) return 0;
    const glm::ivec2 native = sprite->nativePixels();
    if (native.x < 1 || native.y < 1 || native.x > engine::Image::MAX_SIDE || native.y > engine::Image::MAX_SIDE)
        fuzz::Broken();
    const engine::Image image = sprite->Rasterize(32, 24);
    if (!image.empty() && (image.width != 32 || image.height != 24)) fuzz::Broken();
    return 0;
}
