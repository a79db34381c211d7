// Fuzz target: the bytes of a preferences store file, as a start of the game reads it. The reader
// must refuse what is not a store and never crash on what claims to be one.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <span>

#include "engine/resources/preferences.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    std::map<std::string, std::string, std::less<>> values;
    engine::Preferences::ParseDocument(std::span<const std::uint8_t>(data, size), values);
    return 0;
}
