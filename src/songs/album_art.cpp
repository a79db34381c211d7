#include "src/songs/album_art.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/jpeg_decoder.h"

using engine::Log;

std::optional<engine::Image> AlbumArt::Read(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > MAX_BYTES) {
        Log::Warning(Log::Cat("album art ", file.string(), ec ? ": cannot be read" : ": larger than 8 MB"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size) {
        Log::Warning(Log::Cat("album art ", file.string(), ": cannot be read"));
        return std::nullopt;
    }
    if (engine::JpegDecoder::IsJpeg(bytes)) return engine::JpegDecoder::Decode(bytes, file.c_str(), MAX_SIDE, WANTED_SIDE);
    return engine::Image::DecodePng(bytes, file.c_str(), MAX_SIDE);
}
