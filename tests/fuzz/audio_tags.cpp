// Fuzz target: the ID3 tags of a player's audio file read into a title, artist and album. Whatever
// the bytes, every field comes back clean: printable UTF-8 no longer than the limit.
#include <cstddef>
#include <cstdint>
#include <span>

#include "src/songs/audio_tags.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckClean(const std::string& text) {
    if (text.size() > AudioTags::MAX_TEXT || AudioTags::Clean(text) != text) fuzz::Broken();
}

void Check(const AudioTags& tags) {
    CheckClean(tags.title);
    CheckClean(tags.artist);
    CheckClean(tags.album);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const std::span<const std::uint8_t> bytes(data, size);
    Check(AudioTags::FromId3v2(bytes));
    Check(AudioTags::FromId3v1(bytes));
    return 0;
}
