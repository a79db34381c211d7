#include "src/songs/song_importer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "src/songs/audio_tags.h"
#include "src/songs/auto_charter.h"
#include "src/songs/drum_stem.h"
#include "src/songs/drum_midi_importer.h"
#include "src/songs/song_info.h"
#include "src/songs/song_library.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file, std::uintmax_t limit, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    if (size > limit) {
        error = file.filename().string() + " is too large";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return bytes;
}

bool WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

fs::path FreeFolder(const fs::path& songsFolder, const std::string& name) {
    fs::path folder = songsFolder / name;
    std::error_code ec;
    for (int n = 2; fs::exists(folder, ec) && n < 1000; ++n) folder = songsFolder / (name + "-" + std::to_string(n));
    return folder;
}

}  // namespace

std::string SongImporter::FolderName(const std::string& title) {
    std::string name;
    for (unsigned char c : title) {
        if (std::isalnum(c) || c == '-' || c == '_') name.push_back(static_cast<char>(c));
        else if ((c == ' ' || c == '.') && !name.empty() && name.back() != '_') name.push_back('_');
        if (name.size() >= 60) break;
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "song" : name;
}

SongImporter::Result SongImporter::Import(const fs::path& source, const fs::path& songsFolder,
                                          const Progress& progress) {
    Result result;
    auto say = [&](const std::string& line) {
        if (progress) progress(line);
    };
    std::error_code ec;
    fs::path audio;
    std::optional<fs::path> midi;
    std::vector<fs::path> stems;
    if (fs::is_directory(source, ec)) {
        stems = DrumStem::Find(source);
        const auto found = SongLibrary::FindAudio(source);
        if (!found) {
            result.error = "no audio file (OGG, MP3, FLAC or WAV) in " + source.string();
            return result;
        }
        audio = *found;
        midi = SongLibrary::FindMidi(source);
    } else if (fs::is_regular_file(source, ec)) {
        audio = source;
    } else {
        result.error = "no such file or folder: " + source.string();
        return result;
    }
    if (std::string why = SongLibrary::CheckAudio(audio); !why.empty()) {
        result.error = audio.filename().string() + ": " + why;
        return result;
    }

    std::vector<std::uint8_t> chartBytes;
    std::optional<SongChart> hard;
    if (midi) {
        say("import: reading the drum chart " + midi->filename().string());
        const auto bytes = ReadFile(*midi, DrumMidiImporter::MAX_BYTES, result.error);
        if (!bytes) return result;
        hard = DrumMidiImporter::Import(*bytes, 0.0, result.error);
        if (!hard) {
            result.error = midi->filename().string() + ": " + result.error;
            return result;
        }
        chartBytes = *bytes;
    } else {
        std::optional<MonoAudio> mono;
        if (!stems.empty()) {
            say("import: charting the drum stem " + stems.front().filename().string() +
                (stems.size() > 1 ? " and " + std::to_string(stems.size() - 1) + " more" : ""));
            std::string warning;
            mono = DrumStem::Mix(stems, MAX_AUDIO_BYTES, warning);
            if (!warning.empty()) say("import: " + warning);
        }
        if (!mono) {
            say("import: decoding " + audio.filename().string());
            const auto bytes = ReadFile(audio, MAX_AUDIO_BYTES, result.error);
            if (!bytes) return result;
            mono = AutoCharter::DecodeMono(*bytes, result.error);
            if (!mono) {
                result.error = audio.filename().string() + ": " + result.error;
                return result;
            }
        }
        AutoCharter::Result made = AutoCharter::Chart(*mono, [&](double fraction) {
            say("import: charting " + std::to_string(static_cast<int>(std::lround(fraction * 100))) + " %");
        });
        chartBytes = AutoCharter::ToGeneralMidi(made.chart, made.beats);
        // Read back what was written, exactly as a player's own chart would be.
        hard = DrumMidiImporter::Import(chartBytes, 0.0, result.error);
        if (!hard) {
            result.error = audio.filename().string() + ": no chart could be made (" + result.error + ")";
            return result;
        }
        result.charted = true;
    }
    const SongChart normal = hard->Thinned();

    fs::create_directories(songsFolder, ec);
    SongInfo info;
    // The file's own tags name the song; its file name only when it has none.
    const AudioTags tags = AudioTags::Read(audio);
    info.title = tags.title.empty() ? audio.stem().string() : tags.title;
    info.artist = tags.artist;
    result.folder = FreeFolder(songsFolder, FolderName(info.title));
    if (!fs::create_directory(result.folder, ec)) {
        result.error = "cannot make the folder " + result.folder.string();
        return result;
    }
    const fs::path chartName = midi ? midi->filename() : fs::path("drums.mid");
    bool written = !fs::copy_file(audio, result.folder / audio.filename(), ec) ? false : !ec;
    written = written && WriteFile(result.folder / chartName, chartBytes);
    written = written && info.Write(result.folder, result.error);
    if (!written) {
        fs::remove_all(result.folder, ec);
        if (result.error.empty()) result.error = "cannot write the song into " + result.folder.string();
        return result;
    }
    result.hardNotes = hard->hits.size();
    result.normalNotes = normal.hits.size();
    result.ok = true;
    say("import: " + info.title + " is in " + result.folder.string() + " (" + std::to_string(result.hardNotes) +
        " notes at HARD, " + std::to_string(result.normalNotes) + " at NORMAL)");
    return result;
}
