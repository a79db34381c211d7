// AlbumArt: a song folder's picture (album.png, album.jpg or album.jpeg) read for the library
// screen. What the bytes are decides how it is read, whatever the name says (an album.jpg that is
// a PNG is still shown). Bounded: a file over MAX_BYTES or a picture over MAX_SIDE a side is
// refused, and a large JPEG is decoded at a fraction of its size; a bad file logs a line and gives
// no picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/render/image.h"

class AlbumArt {
public:
    static constexpr std::uintmax_t MAX_BYTES = 8u * 1024u * 1024u;
    static constexpr int MAX_SIDE = 4096;
    // The screen draws it about this many pixels high: no need to keep more.
    static constexpr int WANTED_SIDE = 512;

    static std::optional<engine::Image> Read(const std::filesystem::path& file);
};
