#include "src/songs/song_library.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/audio/audio_clip.h"
#include "src/songs/drum_midi_importer.h"
#include "src/songs/drum_stem.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<fs::path> AllWithExtension(const fs::path& folder, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string ext = Lower(entry.path().extension().string());
        for (const char* wanted : extensions) {
            if (ext == wanted) found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> FirstWithExtension(const fs::path& folder, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> found = AllWithExtension(folder, extensions);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::optional<std::vector<std::uint8_t>> ReadSmall(const fs::path& file, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > DrumMidiImporter::MAX_BYTES) {
        error = ec ? "the MIDI file cannot be read" : "the MIDI file is larger than 4 MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "the MIDI file cannot be read";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

fs::path SongLibrary::DefaultFolder(const fs::path& dataDir) { return dataDir / FOLDER_NAME; }

std::optional<fs::path> SongLibrary::FindAudio(const fs::path& folder) {
    // A drum stem beside the mix is only for charting; the mix is the song.
    std::vector<fs::path> found = AllWithExtension(folder, {".ogg", ".mp3", ".flac", ".wav"});
    const auto mix = std::find_if(found.begin(), found.end(), [](const fs::path& f) { return !DrumStem::IsStem(f); });
    if (mix != found.end()) return *mix;
    if (!found.empty()) return found.front();
    return std::nullopt;
}

std::optional<fs::path> SongLibrary::FindMidi(const fs::path& folder) {
    return FirstWithExtension(folder, {".mid", ".midi"});
}

// The clip loader's own check: a song is listed or imported only when it could also be played.
std::string SongLibrary::CheckAudio(const fs::path& file) { return engine::AudioClip::CheckFile(file); }

SongLibrary SongLibrary::Scan(const fs::path& folder) {
    SongLibrary library;
    std::error_code ec;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Hidden folders (an import's work folder among them) are not songs.
        if (entry.is_directory(ec) && !entry.path().filename().string().starts_with('.')) folders.push_back(entry.path());
        if (folders.size() >= MAX_SONGS) break;
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& song : folders) {
        auto skip = [&](std::string reason) { library.skipped.push_back({song, std::move(reason)}); };
        const auto audio = FindAudio(song);
        if (!audio) {
            skip("no audio file (OGG, MP3, FLAC or WAV)");
            continue;
        }
        if (std::string why = CheckAudio(*audio); !why.empty()) {
            skip(why);
            continue;
        }
        const auto midi = FindMidi(song);
        if (!midi) {
            skip("no drum chart yet: import the song with drumfall --import");
            continue;
        }
        std::string warning;
        CustomSong entry{song, *audio, *midi, SongInfo::Read(song, warning)};
        std::string error;
        if (!LoadCharts(entry, error)) {
            skip(error);
            continue;
        }
        library.songs.push_back(std::move(entry));
    }
    std::stable_sort(library.songs.begin(), library.songs.end(),
                     [](const CustomSong& a, const CustomSong& b) { return Lower(a.info.title) < Lower(b.info.title); });
    return library;
}

std::optional<SongLibrary::Charts> SongLibrary::LoadCharts(const CustomSong& song, std::string& error) {
    const auto bytes = ReadSmall(song.chart, error);
    if (!bytes) return std::nullopt;
    std::optional<SongChart> hard = DrumMidiImporter::Import(*bytes, song.info.offsetMs / 1000.0, error);
    if (!hard) return std::nullopt;
    // Both difficulties keep the same stage cuts, so a stage is the same stretch of the song.
    Charts charts{*hard, hard->Thinned()};
    if (charts.normal.hits.size() < static_cast<size_t>(SongChart::STAGE_COUNT) * 2) {
        error = "the drum part is too sparse to make five stages";
        return std::nullopt;
    }
    return charts;
}
