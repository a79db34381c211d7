#include "src/songs/song_importer.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// Whether two files hold the same bytes.
bool SameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const auto size = fs::file_size(a, ec);
    if (ec || fs::file_size(b, ec) != size || ec) return false;
    std::ifstream left(a, std::ios::binary), right(b, std::ios::binary);
    std::vector<char> x(64 * 1024), y(64 * 1024);
    while (left && right) {
        left.read(x.data(), static_cast<std::streamsize>(x.size()));
        right.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (left.gcount() != right.gcount() || !std::equal(x.begin(), x.begin() + left.gcount(), y.begin())) return false;
    }
    return left.eof() && right.eof();
}

// A song folder that already holds this audio (and this chart, when one comes with it), byte for
// byte: importing the same files again finds it instead of making a copy.
std::optional<fs::path> AlreadyImported(const fs::path& songsFolder, const fs::path& audio,
                                        const std::optional<fs::path>& midi) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(songsFolder, ec)) {
        const fs::path folder = entry.path();
        if (!entry.is_directory(ec) || folder.filename().string().starts_with('.')) continue;
        if (!SameBytes(audio, folder / audio.filename())) continue;
        if (midi ? SameBytes(*midi, folder / midi->filename()) : fs::is_regular_file(folder / "drums.mid", ec))
            return folder;
    }
    return std::nullopt;
}

// Work folders of imports that were cut off (the process that made them is gone) are removed;
// one of an import still running in another process is left alone.
void RemoveDeadWorkFolders(const fs::path& songsFolder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(songsFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(SongImporter::WORK_PREFIX)) continue;
        const long pid = std::strtol(name.c_str() + std::strlen(SongImporter::WORK_PREFIX), nullptr, 10);
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        fs::remove_all(entry.path(), ec);
    }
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
        // A folder in a community layout is played where it lies: copying one audio file and
        // reading its chart as a General MIDI drum part would lose both.
        const SongLibrary::Examined community = SongLibrary::Examine(source);
        if (community.song && (community.song->format == SongFormat::PartDrums ||
                               community.song->format == SongFormat::ChartFile)) {
            result.error = source.filename().string() + " has its own drum chart (" +
                           CustomSong::FormatName(community.song->format) +
                           "): play it where it is, with --songs and the folder that holds it";
            return result;
        }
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
    fs::create_directories(songsFolder, ec);
    RemoveDeadWorkFolders(songsFolder);
    if (const auto found = AlreadyImported(songsFolder, audio, midi)) {
        result.ok = true;
        result.folder = *found;
        say("import: " + audio.filename().string() + " is already in " + found->string());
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

    // Everything is written into a work folder the scan does not list, which takes the song's
    // name only once it is whole: an import cut off at any point leaves no half song behind.
    SongInfo info;
    // The file's own tags name the song; its file name only when it has none.
    const AudioTags tags = AudioTags::Read(audio);
    info.title = tags.title.empty() ? audio.stem().string() : tags.title;
    info.artist = tags.artist;
    const fs::path work = songsFolder / (WORK_PREFIX + std::to_string(::getpid()) + "-" + FolderName(info.title));
    fs::remove_all(work, ec);
    if (!fs::create_directory(work, ec)) {
        result.error = "cannot make the folder " + work.string();
        return result;
    }
    const fs::path chartName = midi ? midi->filename() : fs::path("drums.mid");
    bool written = !fs::copy_file(audio, work / audio.filename(), ec) ? false : !ec;
    written = written && WriteFile(work / chartName, chartBytes);
    written = written && info.Write(work, result.error);
    if (written) {
        result.folder = FreeFolder(songsFolder, FolderName(info.title));
        fs::rename(work, result.folder, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove_all(work, ec);
        if (result.error.empty()) result.error = "cannot write the song into " + songsFolder.string();
        result.folder.clear();
        return result;
    }
    result.hardNotes = hard->hits.size();
    result.normalNotes = normal.hits.size();
    result.ok = true;
    say("import: " + info.title + " is in " + result.folder.string() + " (" + std::to_string(result.hardNotes) +
        " notes at HARD, " + std::to_string(result.normalNotes) + " at NORMAL)");
    return result;
}
