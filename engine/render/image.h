// Image: pixels in memory, 32 bits each as 0xAARRGGBB with straight alpha (SDL's ARGB8888), rows
// from the top. Sprites are rasterised into images before they become textures; screenshots are
// read back into one. PNG reading and writing go through stb_image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Largest side an image may have (PNG or SVG); larger ones are refused rather than eating memory.
    static constexpr int MAX_SIDE = 8192;

    // What a PNG's first chunk announces, read without decoding anything.
    struct PngHeader {
        uint32_t width = 0;
        uint32_t height = 0;
        uint8_t bitDepth = 0;
        uint8_t colorType = 0;
        uint64_t rawBytes() const;  // 0 for a colour type PNG does not have
    };
    static std::optional<PngHeader> ReadPngHeader(std::span<const uint8_t> bytes);
    static constexpr uint64_t MAX_DEFLATE_RATIO = 1032;
    // Bytes of compressed image data in a PNG whose chunks are sound; nullopt when they are not.
    static std::optional<uint64_t> CompressedPngBytes(std::span<const uint8_t> bytes);

    // Nullopt (and a logged warning naming `what`) when the bytes are not a readable PNG, or one
    // larger than `maxSide` (at most MAX_SIDE) a side; the size is checked before anything is decoded.
    static std::optional<Image> DecodePng(std::span<const uint8_t> bytes, const char* what, int maxSide = MAX_SIDE);
    bool WritePng(const std::filesystem::path& file) const;

    // Turns cairo's premultiplied native-endian ARGB32 rows into straight alpha in place.
    void Unpremultiply();
};

}  // namespace engine
