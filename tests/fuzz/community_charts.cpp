// Fuzz target: what a community song folder holds, as the library reads it. The first byte picks
// the reader (song.ini, notes.chart, a notes.mid with PART DRUMS, the library cache); the rest is
// the file. Whatever a chart reader accepts must give hits on the six pads at finite times, and
// both difficulties built from them must keep the game's rules.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

#include "src/songs/chart_file_importer.h"
#include "src/songs/part_drums_importer.h"
#include "src/songs/song_cache.h"
#include "src/songs/song_ini.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckParts(const DrumLanes::Parts& parts) {
    for (const auto& hits : parts.hits) {
        for (const ChartHit& hit : hits) {
            if (hit.pad < 0 || hit.pad >= PAD_COUNT || !std::isfinite(hit.time)) fuzz::Broken();
        }
    }
    std::string error;
    if (auto charts = DrumLanes::Build(parts, error)) {
        if (!charts->hard.Check(LevelsDifficulty::HARD).empty()) fuzz::Broken();
        if (!charts->normal.Check(LevelsDifficulty::NORMAL).empty()) fuzz::Broken();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    if (size < 1) return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    std::string error;
    switch (data[0] % 4) {
        case 0: {
            const SongIni ini = SongIni::Parse(text);
            if (ini.name.size() > SongInfo::MAX_TEXT || ini.artist.size() > SongInfo::MAX_TEXT) fuzz::Broken();
            break;
        }
        case 1:
            if (auto parts = ChartFileImporter::Import(text, {}, error)) CheckParts(*parts);
            break;
        case 2:
            if (auto parts = PartDrumsImporter::Import(file, {}, error)) CheckParts(*parts);
            break;
        case 3: {
            static const std::filesystem::path cache =
                std::filesystem::temp_directory_path() / ("drumfall-fuzz-cache-" + std::to_string(::getpid()));
            std::ofstream(cache, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
            const SongCache loaded = SongCache::Load(cache, "/songs");
            for (const SongCache::Entry& entry : loaded.All()) {
                if (entry.song && !std::isfinite(entry.song->info.lengthSeconds)) fuzz::Broken();
            }
            break;
        }
    }
    return 0;
}
