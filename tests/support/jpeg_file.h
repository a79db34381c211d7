// JpegBytes: a picture of one colour encoded as JPEG by libjpeg-turbo, as a player's album.jpg
// would be, for the tests that read album art.
#pragma once

#include <turbojpeg.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> JpegBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                           bool progressive = false) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t k = 0; k < rgb.size(); k += 3) {
        rgb[k] = r;
        rgb[k + 1] = g;
        rgb[k + 2] = b;
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &out, &size, TJSAMP_420, 90,
                progressive ? TJFLAG_PROGRESSIVE : 0);
    std::vector<std::uint8_t> bytes(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}
