// Fuzz target: the links configuration file. Every link it hands out must be an http or https
// address with a name, whatever the file holds.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/input/links_config.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const auto links = LinksConfig::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [name, link] : links) {
        if (name.empty()) fuzz::Broken();
        std::string scheme = link.substr(0, link.find(':'));
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (scheme != "http" && scheme != "https") fuzz::Broken();  // schemes are case-blind
    }
    return 0;
}
