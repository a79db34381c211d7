// Ogg page layout: "OggS", version, flags, granule position (8), serial (4, offset 14), page
// sequence (4), CRC (4, offset 22), segment count (offset 26), segment table, body. The CRC is
// the 0x04C11DB7 polynomial, unreflected, over the whole page with the CRC field zeroed.
#include "tools/assetgen/ogg_serial.h"

#include <array>
#include <fstream>
#include <iterator>

namespace assetgen {

namespace {

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
        table[i] = r;
    }
    return table;
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::uint32_t OggSerial::Crc(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ data[i]];
    return crc;
}

bool OggSerial::Fix(std::vector<std::uint8_t>& bytes, std::uint32_t serial) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 27 || bytes[pos] != 'O' || bytes[pos + 1] != 'g' || bytes[pos + 2] != 'g' ||
            bytes[pos + 3] != 'S') {
            return false;
        }
        const std::size_t segments = bytes[pos + 26];
        if (bytes.size() - pos < 27 + segments) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += bytes[pos + 27 + i];
        const std::size_t pageSize = 27 + segments + body;
        if (bytes.size() - pos < pageSize) return false;
        std::uint8_t* page = bytes.data() + pos;
        Put32(page + 14, serial);
        Put32(page + 22, 0);
        Put32(page + 22, Crc(page, pageSize));
        pos += pageSize;
    }
    return true;
}

bool OggSerial::FixFile(const std::string& path, std::uint32_t serial) {
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!Fix(bytes, serial)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace assetgen
