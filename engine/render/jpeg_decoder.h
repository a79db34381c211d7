// JpegDecoder: JPEG pictures (baseline and progressive) read into an Image through libjpeg-turbo.
// The size in the header is checked before anything is decoded, and a picture larger than the
// caller needs is decoded at a fraction of its size (1/2, 1/4, 1/8: the decoder's own scaling),
// which costs a fraction of the time and memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/image.h"

namespace engine {

class JpegDecoder {
public:
    static bool IsJpeg(std::span<const uint8_t> bytes);
    // Nullopt (and a logged warning naming `what`) when the bytes are not a readable JPEG, or one
    // larger than `maxSide` (at most Image::MAX_SIDE) a side. `wantedSide`, when not zero: the
    // smallest side the caller can use; the picture is scaled down towards it, never below it.
    static std::optional<Image> Decode(std::span<const uint8_t> bytes, const char* what, int maxSide = Image::MAX_SIDE,
                                       int wantedSide = 0);
};

}  // namespace engine
