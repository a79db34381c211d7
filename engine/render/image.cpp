#include "engine/render/image.h"

// The program's one copy of stb_image and stb_image_write. Other modules include the headers
// without the IMPLEMENTATION macros.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

std::optional<Image::PngHeader> Image::ReadPngHeader(std::span<const uint8_t> bytes) {
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the first chunk: length 13, "IHDR", width, height, depth, colour type.
    if (bytes.size() < 26 || !std::equal(SIGNATURE, SIGNATURE + 8, bytes.begin())) return std::nullopt;
    auto be32 = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
               uint32_t(bytes[at + 3]);
    };
    if (be32(8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    PngHeader header;
    header.width = be32(16);
    header.height = be32(20);
    header.bitDepth = bytes[24];
    header.colorType = bytes[25];
    return header;
}

// Bytes of the filtered, uncompressed image data: what the file's deflate stream must expand to.
uint64_t Image::PngHeader::rawBytes() const {
    int channels = 0;
    switch (colorType) {
        case 0: channels = 1; break;  // grey
        case 2: channels = 3; break;  // RGB
        case 3: channels = 1; break;  // palette
        case 4: channels = 2; break;  // grey and alpha
        case 6: channels = 4; break;  // RGBA
        default: return 0;
    }
    const uint64_t rowBits = uint64_t(width) * channels * bitDepth;
    return uint64_t(height) * (1 + (rowBits + 7) / 8);
}

// Walks the chunks after the signature: every chunk whole within the file, image data present. An
// empty image-data chunk before any data is refused too: stb_image would copy into a buffer it has
// not made yet.
std::optional<uint64_t> Image::CompressedPngBytes(std::span<const uint8_t> bytes) {
    auto be32 = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
               uint32_t(bytes[at + 3]);
    };
    uint64_t data = 0;
    for (size_t at = 8; at < bytes.size();) {
        // A chunk cut short would have the decoder reserve what its length claims.
        if (at + 12 > bytes.size()) return std::nullopt;
        const uint64_t length = be32(at);
        if (length > bytes.size() - at - 12) return std::nullopt;
        const bool isData = std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
        if (isData && length == 0 && data == 0) return std::nullopt;
        if (isData) data += length;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    if (data == 0) return std::nullopt;
    return data;
}

std::optional<Image> Image::DecodePng(std::span<const uint8_t> bytes, const char* what, int maxSide) {
    maxSide = std::clamp(maxSide, 1, MAX_SIDE);
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Log::Warning(Log::Cat("image ", what, ": empty or too large"));
        return std::nullopt;
    }
    const std::optional<PngHeader> header = ReadPngHeader(bytes);
    if (!header) {
        Log::Warning(Log::Cat("image ", what, ": not a PNG"));
        return std::nullopt;
    }
    if (header->width == 0 || header->height == 0 || header->width > uint32_t(maxSide) ||
        header->height > uint32_t(maxSide)) {
        Log::Warning(Log::Cat("image ", what, ": ", header->width, "x", header->height, " pixels is beyond the ",
                              maxSide, " a side an image may have"));
        return std::nullopt;
    }
    const std::optional<uint64_t> compressed = CompressedPngBytes(bytes);
    if (!compressed) {
        Log::Warning(Log::Cat("image ", what, ": the PNG's chunks are damaged"));
        return std::nullopt;
    }
    // Deflate expands at most about 1032 to 1: image data too short for the pixels announced is
    // damaged or hostile, and is refused before the decoder allocates for them.
    const uint64_t raw = header->rawBytes();
    if (raw == 0 || *compressed * MAX_DEFLATE_RATIO < raw) {
        Log::Warning(Log::Cat("image ", what, ": ", *compressed, " bytes of image data cannot hold ", header->width,
                              "x", header->height, " pixels"));
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    const int length = static_cast<int>(bytes.size());
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!rgba) {
        Log::Warning(Log::Cat("image ", what, ": ", stbi_failure_reason()));
        return std::nullopt;
    }
    Image image(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        image.pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    stbi_image_free(rgba);
    return image;
}

bool Image::WritePng(const std::filesystem::path& file) const {
    if (empty()) return false;
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    // The encoder's own file writing ignores failed writes (a full disk gave an empty file and
    // success): it writes through this sink instead, and every write and the close are checked.
    struct Sink {
        std::FILE* out;
        bool failed;
    } sink{std::fopen(file.string().c_str(), "wb"), false};
    if (!sink.out) return false;
    auto write = [](void* context, void* data, int size) {
        auto* to = static_cast<Sink*>(context);
        if (!to->failed && std::fwrite(data, 1, static_cast<size_t>(size), to->out) != static_cast<size_t>(size))
            to->failed = true;
    };
    const bool encoded = stbi_write_png_to_func(write, &sink, width, height, 4, rgba.data(), width * 4) != 0;
    const bool flushed = std::fflush(sink.out) == 0;
    const bool closed = std::fclose(sink.out) == 0;
    if (encoded && flushed && closed && !sink.failed) return true;
    // Leave no empty or cut-off picture behind (only an ordinary file: never a device like /dev/full).
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    return false;
}

void Image::Unpremultiply() {
    for (uint32_t& p : pixels) {
        const uint32_t a = p >> 24;
        if (a == 0) {
            p = 0;
            continue;
        }
        if (a == 255) continue;
        auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (channel((p >> 16) & 0xff) << 16) | (channel((p >> 8) & 0xff) << 8) | channel(p & 0xff);
    }
}

}  // namespace engine
