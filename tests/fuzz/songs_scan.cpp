// Fuzz target: a songs folder as the game scans it. The input is a small folder tree: records of
// a name length byte, the name (mapped onto the characters of file names, "/" making folders), a
// two-byte content length and the content. Whatever the scan lists (it has read its chart and
// built both difficulties, unless the chart is made from the audio when the song is played) must
// be a folder inside the songs folder with its audio and chart files in it; everything else is
// skipped with a reason.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "src/songs/song_library.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MAX_RECORDS = 24;
constexpr std::size_t MAX_CONTENT = 64 * 1024;

// A relative path without "." or ".." parts, so nothing lands outside the songs folder.
fs::path PathOf(std::span<const std::uint8_t> name) {
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789_-. /";
    std::string text;
    for (std::uint8_t c : name) text.push_back(LETTERS[c % (sizeof LETTERS - 1)]);
    fs::path path;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string part = text.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") path /= part;
        start = end + 1;
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::NoLeakScanPerInput(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const fs::path songs = fuzz::FreshFolder() / "songs";
    fs::create_directories(songs);
    std::size_t at = 0;
    for (std::size_t record = 0; record < MAX_RECORDS && at < size; ++record) {
        const std::size_t wanted = data[at++] % 48;
        const std::size_t nameLength = std::min<std::size_t>(wanted, size - at);
        const fs::path path = PathOf({data + at, nameLength});
        at += nameLength;
        if (at + 2 > size) break;
        const std::size_t length = std::min<std::size_t>((data[at] | data[at + 1] << 8) % MAX_CONTENT, size - at - 2);
        at += 2;
        if (!path.empty()) {
            std::error_code ec;
            fs::create_directories((songs / path).parent_path(), ec);
            if (!fs::is_directory(songs / path, ec)) fuzz::WriteFile(songs / path, {data + at, length});
        }
        at += length;
    }
    const SongLibrary library = SongLibrary::Scan(songs);
    if (library.songs.size() + library.skipped.size() > SongLibrary::MAX_SONGS) fuzz::Broken();
    auto inside = [&](const fs::path& folder) {
        const fs::path relative = folder.lexically_relative(songs);
        return !relative.empty() && *relative.begin() != "..";
    };
    for (const CustomSong& song : library.songs) {
        if (!inside(song.folder) || song.Audio().parent_path() != song.folder) fuzz::Broken();
        if (!std::filesystem::is_regular_file(song.Audio())) fuzz::Broken();
        if (song.format == SongFormat::Automatic) continue;
        if (song.Chart().parent_path() != song.folder || !std::filesystem::is_regular_file(song.Chart())) fuzz::Broken();
    }
    for (const SkippedSong& skipped : library.skipped) {
        if (skipped.reason.empty() || !inside(skipped.folder)) fuzz::Broken();
    }
    return 0;
}
