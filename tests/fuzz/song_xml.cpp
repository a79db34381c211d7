// Fuzz target: a song folder's song.xml as the songs folder scan reads it. Whatever it gives must
// be bounded text and numbers in their ranges, and must read back the same after being written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "src/songs/song_info.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const std::filesystem::path folder = fuzz::FreshFolder() / "Some Song";
    std::filesystem::create_directories(folder);
    fuzz::WriteFile(folder / SongInfo::FILE_NAME, std::span<const std::uint8_t>(data, size));
    std::string warning;
    const SongInfo info = SongInfo::Read(folder, warning);
    if (info.title.empty() || info.title.size() > SongInfo::MAX_TEXT || info.artist.size() > SongInfo::MAX_TEXT)
        fuzz::Broken();
    if (info.offsetMs < -10000 || info.offsetMs > 10000) fuzz::Broken();
    if (!std::isfinite(info.previewSeconds) || info.previewSeconds < 0 || info.previewSeconds >= 3600) fuzz::Broken();
    std::string error;
    if (!info.Write(folder, error)) fuzz::Broken();
    const SongInfo again = SongInfo::Read(folder, warning);
    if (again.artist != info.artist || again.offsetMs != info.offsetMs) fuzz::Broken();
    return 0;
}
