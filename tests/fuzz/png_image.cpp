// Fuzz target: a PNG file (a sprite, a downloaded icon). The decoder must refuse what it cannot
// read or what is too large, and what it gives must be within the size limit.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/image.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const auto image = engine::Image::DecodePng(std::span<const std::uint8_t>(data, size), "fuzzed");
    if (!image) return 0;
    if (image->width < 1 || image->height < 1 || image->width > engine::Image::MAX_SIDE ||
        image->height > engine::Image::MAX_SIDE)
        fuzz::Broken();
    if (image->pixels.size() != static_cast<size_t>(image->width) * image->height) fuzz::Broken();
    return 0;
}
