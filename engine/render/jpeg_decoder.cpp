#include "engine/render/jpeg_decoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "engine/core/log.h"

namespace engine {

namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

}  // namespace

bool JpegDecoder::IsJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Image> JpegDecoder::Decode(std::span<const uint8_t> bytes, const char* what, int maxSide,
                                         int wantedSide) {
    maxSide = std::min(maxSide, Image::MAX_SIDE);
    if (!IsJpeg(bytes) || bytes.size() > 0x7fffffffu) {
        Log::Warning(Log::Cat("image ", what, ": not a JPEG picture"));
        return std::nullopt;
    }
    const std::unique_ptr<void, HandleCloser> handle(tjInitDecompress());
    if (!handle) {
        Log::Warning(Log::Cat("image ", what, ": the JPEG decoder cannot start"));
        return std::nullopt;
    }
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), size, &width, &height, &subsampling, &colorspace) != 0) {
        Log::Warning(Log::Cat("image ", what, ": ", tjGetErrorStr2(handle.get())));
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        Log::Warning(Log::Cat("image ", what, ": ", width, " x ", height, " is larger than ", maxSide, " a side"));
        return std::nullopt;
    }
    // The smallest of the decoder's scales that keeps the shorter side at least `wantedSide`.
    int scaledWidth = width, scaledHeight = height;
    if (wantedSide > 0) {
        for (int denominator : {8, 4, 2}) {
            const int w = (width + denominator - 1) / denominator;
            const int h = (height + denominator - 1) / denominator;
            if (std::min(w, h) >= wantedSide) {
                scaledWidth = w;
                scaledHeight = h;
                break;
            }
        }
    }
    Image image(scaledWidth, scaledHeight);
    // 0xAARRGGBB words: B, G, R, A in memory on a little-endian machine.
    const int format = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;
    if (tjDecompress2(handle.get(), bytes.data(), size, reinterpret_cast<unsigned char*>(image.pixels.data()),
                      scaledWidth, scaledWidth * 4, scaledHeight, format, 0) != 0 &&
        tjGetErrorCode(handle.get()) != TJERR_WARNING) {
        Log::Warning(Log::Cat("image ", what, ": ", tjGetErrorStr2(handle.get())));
        return std::nullopt;
    }
    for (uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;  // JPEG has no transparency
    return image;
}

}  // namespace engine
