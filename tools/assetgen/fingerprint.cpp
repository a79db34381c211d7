#include "tools/assetgen/fingerprint.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace assetgen {

namespace {

constexpr std::uint64_t FNV_OFFSET = 0xCBF29CE484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001B3ull;

std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * FNV_PRIME;
    return hash;
}

}  // namespace

std::uint64_t Fingerprint::HashFile(const std::string& path, std::uint64_t seed) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 16);
    std::uint64_t hash = seed;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        hash = Mix(hash, block.data(), static_cast<std::size_t>(in.gcount()));
    }
    return hash;
}

std::string Fingerprint::OfGenerator(const std::string& soundfontDir) {
    std::uint64_t hash = HashFile("/proc/self/exe", FNV_OFFSET);
    // The soundfonts are large and change only with their packages: their names and sizes suffice.
    for (const char* name : {"FluidR3_GM.sf2", "Black_Pearl_4_LV2.sf2", "Red_Zeppelin_4_LV2.sf2"}) {
        std::error_code error;
        const auto size = std::filesystem::file_size(soundfontDir + "/" + name, error);
        const std::uint64_t value = error ? 0 : size;
        hash = Mix(hash, name, std::char_traits<char>::length(name));
        hash = Mix(hash, &value, sizeof value);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace assetgen
