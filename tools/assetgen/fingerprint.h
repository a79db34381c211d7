// A hash of everything the generated content depends on: the generator program itself and the
// soundfonts it renders with. An output tree stamped with the same hash is up to date.
#pragma once

#include <cstdint>
#include <string>

namespace assetgen {

class Fingerprint {
public:
    static std::string OfGenerator(const std::string& soundfontDir);
    static std::uint64_t HashFile(const std::string& path, std::uint64_t seed);
};

}  // namespace assetgen
