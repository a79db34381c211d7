// Gives every page of an Ogg file one fixed stream serial number and recomputes the page
// checksums. libsndfile picks the serial from the clock, which would make two generations differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class OggSerial {
public:
    // Rewrites `bytes` in place; false when they are not a well-formed sequence of Ogg pages.
    static bool Fix(std::vector<std::uint8_t>& bytes, std::uint32_t serial);
    static bool FixFile(const std::string& path, std::uint32_t serial);

private:
    static std::uint32_t Crc(const std::uint8_t* data, std::size_t size);
};

}  // namespace assetgen
