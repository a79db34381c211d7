// Fuzz target: a JPEG file (a song folder's album.jpg). The decoder must refuse what it cannot
// read or what is too large, and what it gives must be within the size it was asked to keep to.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/jpeg_decoder.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    constexpr int MAX_SIDE = 4096;
    const auto bytes = std::span<const std::uint8_t>(data, size);
    // Whole, and scaled towards a small side as the library screen asks.
    for (int wanted : {0, 64}) {
        const auto image = engine::JpegDecoder::Decode(bytes, "fuzzed", MAX_SIDE, wanted);
        if (!image) continue;
        if (image->width < 1 || image->height < 1 || image->width > MAX_SIDE || image->height > MAX_SIDE)
            fuzz::Broken();
        if (image->pixels.size() != static_cast<size_t>(image->width) * image->height) fuzz::Broken();
    }
    return 0;
}
