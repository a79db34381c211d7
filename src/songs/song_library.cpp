#include "src/songs/song_library.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/audio/audio_clip.h"
#include "src/songs/audio_tags.h"
#include "src/songs/auto_charter.h"
#include "src/songs/chart_file_importer.h"
#include "src/songs/drum_lanes.h"
#include "src/songs/drum_midi_importer.h"
#include "src/songs/drum_stem.h"
#include "src/songs/part_drums_importer.h"
#include "src/songs/song_cache.h"
#include "src/songs/song_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t MAX_AUDIO_BYTES = 512ull * 1024 * 1024;
// More audio files than a band has parts are not stems of one song.
constexpr size_t MAX_STEMS = 16;
constexpr const char* ART_NAMES[] = {"album.png", "album.jpg", "album.jpeg"};

std::string Lower(std::string text) { return LowerName(std::move(text)); }

std::string Stem(const std::string& name) { return Lower(fs::path(name).stem().string()); }

bool IsDrumStem(const std::string& name) { return DrumStem::IsStem(name); }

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

std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& file, std::uintmax_t limit, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = file.filename().string() + " cannot be read";
        return std::nullopt;
    }
    if (size > limit) {
        error = file.filename().string() + " is larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size) {
        error = file.filename().string() + " cannot be read";
        return std::nullopt;
    }
    return bytes;
}

// The drum parts of a community chart file; empty parts when it holds none. A notes.chart also
// names its song in `fields`.
std::optional<DrumLanes::Parts> ReadParts(const CustomSong& song, std::string& error,
                                          ChartFileImporter::Fields* fields = nullptr) {
    const double offset = song.info.offsetMs / 1000.0;
    if (song.format == SongFormat::PartDrums) {
        const auto bytes = ReadBytes(song.Chart(), PartDrumsImporter::MAX_BYTES, error);
        if (!bytes) return std::nullopt;
        return PartDrumsImporter::Import(*bytes, {offset, song.info.proDrums, song.info.fiveLane}, error);
    }
    const auto bytes = ReadBytes(song.Chart(), ChartFileImporter::MAX_BYTES, error);
    if (!bytes) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return ChartFileImporter::Import(text, {offset, song.info.fiveLane}, error, fields);
}

const FolderFile* FirstMidi(const SongFolder& listing) {
    for (const FolderFile& file : listing.files) {
        const std::string ext = Lower(fs::path(file.name).extension().string());
        if (ext == ".mid" || ext == ".midi") return &file;
    }
    return nullptr;
}

// A notes.chart's own names fill what song.ini left unsaid.
void ApplyChartFields(SongInfo& info, const ChartFileImporter::Fields& fields) {
    if (info.titleFromFolder && !fields.name.empty()) {
        info.title = fields.name;
        info.titleFromFolder = false;
    }
    for (auto [to, from] : {std::pair{&info.artist, &fields.artist}, std::pair{&info.album, &fields.album},
                            std::pair{&info.charter, &fields.charter}, std::pair{&info.genre, &fields.genre},
                            std::pair{&info.year, &fields.year}}) {
        if (to->empty()) *to = *from;
    }
}

void ApplyTags(SongInfo& info, const AudioTags& tags) {
    if (!tags.title.empty()) {
        info.title = tags.title;
        info.titleFromFolder = false;
    }
    if (info.artist.empty()) info.artist = tags.artist;
    if (info.album.empty()) info.album = tags.album;
}

bool HasNotes(const DrumLanes::Parts& parts) {
    return std::any_of(parts.hits.begin(), parts.hits.end(), [](const auto& hits) { return !hits.empty(); });
}

// The file an automatic chart is kept in: named after the charted audio's path, size and time, so
// a changed song is charted again.
fs::path GeneratedChartFile(const fs::path& audio) {
    std::error_code ec;
    const auto size = fs::file_size(audio, ec);
    const auto modified = fs::last_write_time(audio, ec).time_since_epoch().count();
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : audio.string() + "|" + std::to_string(size) + "|" + std::to_string(modified))
        hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.mid", static_cast<unsigned long long>(hash));
    return SongLibrary::GeneratedChartsFolder() / name;
}

std::optional<std::vector<std::uint8_t>> AutomaticChart(const CustomSong& song, std::string& error) {
    // The drum stems alone give the clearest attacks; without them the whole mix is charted.
    std::vector<fs::path> parts;
    for (const std::string& name : song.DrumStems()) parts.push_back(song.folder / name);
    if (parts.empty()) parts.push_back(song.Audio());
    const bool keep = !SongLibrary::GeneratedChartsFolder().empty();
    const fs::path kept = keep ? GeneratedChartFile(parts.front()) : fs::path();
    std::error_code ec;
    if (keep && fs::is_regular_file(kept, ec)) {
        if (auto bytes = ReadBytes(kept, DrumMidiImporter::MAX_BYTES, error)) return bytes;
    }
    std::string warning;
    std::optional<MonoAudio> mono = DrumStem::Mix(parts, MAX_AUDIO_BYTES, warning);
    if (!mono) {
        error = "the audio cannot be decoded (" + warning + ")";
        return std::nullopt;
    }
    const AutoCharter::Result made = AutoCharter::Chart(*mono);
    std::vector<std::uint8_t> chart = AutoCharter::ToGeneralMidi(made.chart, made.beats);
    if (keep) {
        fs::create_directories(kept.parent_path(), ec);
        const fs::path tmp = kept.string() + ".tmp";
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(chart.data()), static_cast<std::streamsize>(chart.size()));
        out.close();
        if (out.good()) fs::rename(tmp, kept, ec);
        if (!out.good() || ec) fs::remove(tmp, ec);
    }
    return chart;
}

std::optional<SongLibrary::Charts> FromGeneralMidi(const std::vector<std::uint8_t>& bytes, double offsetSeconds,
                                                   std::string& error) {
    std::optional<SongChart> hard = DrumMidiImporter::Import(bytes, offsetSeconds, error);
    if (!hard) return std::nullopt;
    // Both difficulties keep the same stage cuts, so a stage is the same stretch of the song.
    SongLibrary::Charts charts{*hard, hard->Thinned()};
    if (charts.normal.hits.size() < static_cast<size_t>(SongChart::STAGE_COUNT) * 2) {
        error = "the drum part is too sparse to make five stages";
        return std::nullopt;
    }
    return charts;
}

}  // namespace

// --- finding files ---

fs::path SongLibrary::DefaultFolder(const fs::path& dataDir) { return dataDir / FOLDER_NAME; }

std::optional<fs::path> SongLibrary::FindAudio(const fs::path& folder) {
    // A drum stem beside the mix is only for charting; the mix is the song.
    std::vector<fs::path> found = AllWithExtension(folder, {".ogg", ".opus", ".mp3", ".flac", ".wav"});
    const auto mix = std::find_if(found.begin(), found.end(), [](const fs::path& f) { return !DrumStem::IsStem(f); });
    if (mix != found.end()) return *mix;
    if (!found.empty()) return found.front();
    return std::nullopt;
}

std::optional<fs::path> SongLibrary::FindMidi(const fs::path& folder) {
    return FirstWithExtension(folder, {".mid", ".midi"});
}

// The clip loader's own check: a song is listed or imported only when it could also be played.
std::string SongLibrary::CheckAudio(const fs::path& file, double* seconds) {
    std::string why = engine::AudioClip::CheckFile(file);
    if (!why.empty() || !seconds) return why;
    SF_INFO info{};
    if (SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info)) {
        sf_close(sound);
        if (info.samplerate > 0 && info.frames > 0) *seconds = static_cast<double>(info.frames) / info.samplerate;
    }
    return {};
}

// --- examining a folder ---

SongLibrary::Examined SongLibrary::Examine(const fs::path& folder) { return Examine(SongFolder::List(folder)); }

SongLibrary::Examined SongLibrary::Examine(const SongFolder& listing) {
    const fs::path& folder = listing.path;
    Examined result;
    std::vector<std::string> audio;
    for (const FolderFile& file : listing.files) {
        // A preview clip is a cut of the song, not a part that plays with it.
        if (SongFolder::IsAudio(file.name) && Stem(file.name) != "preview" && audio.size() < MAX_STEMS) audio.push_back(file.name);
    }
    if (audio.empty()) {
        result.reason = "no audio file (OGG, Opus, MP3, FLAC or WAV)";
        return result;
    }
    CustomSong song;
    song.folder = folder;
    for (const std::string& name : audio) song.stems += (song.stems.empty() ? "" : "/") + name;
    // The main audio: the mix when there is one, else the first stem that is not the drums.
    auto mix = std::find_if(audio.begin(), audio.end(), [](const std::string& n) { return Stem(n) == "song"; });
    if (mix == audio.end()) mix = std::find_if(audio.begin(), audio.end(), [](const std::string& n) { return !IsDrumStem(n); });
    song.audioFile = mix != audio.end() ? *mix : audio.front();
    double seconds = 0;
    if (std::string why = CheckAudio(song.Audio(), &seconds); !why.empty()) {
        result.reason = why;
        return result;
    }
    std::string warning;
    song.info = SongInfo::Read(folder, warning);
    if (song.info.lengthSeconds <= 0) song.info.lengthSeconds = seconds;
    const FolderFile* notesChart = listing.Find("notes.chart");
    // Without song.ini the audio's own tags name the song (a notes.chart's names come first).
    if (song.info.titleFromFolder && !notesChart) ApplyTags(song.info, AudioTags::Read(song.Audio()));
    for (const char* art : ART_NAMES) {
        if (const FolderFile* file = listing.Find(art)) {
            song.art = file->name;
            break;
        }
    }

    const FolderFile* notesMid = listing.Find("notes.mid");
    if (!notesMid) notesMid = listing.Find("notes.midi");
    std::string error;
    if (notesMid || notesChart) {
        // notes.mid first; a notes.chart stands in when the MIDI file has no drum part.
        for (const FolderFile* file : {notesMid, notesChart}) {
            if (!file) continue;
            song.format = file == notesMid ? SongFormat::PartDrums : SongFormat::ChartFile;
            song.chartFile = file->name;
            ChartFileImporter::Fields fields;
            std::optional<DrumLanes::Parts> parts = ReadParts(song, error, &fields);
            if (!parts) {
                result.reason = song.chartFile + ": " + error;
                return result;
            }
            if (song.format == SongFormat::ChartFile) ApplyChartFields(song.info, fields);
            if (song.info.titleFromFolder) ApplyTags(song.info, AudioTags::Read(song.Audio()));
            if (!HasNotes(*parts)) continue;
            if (!DrumLanes::Build(*parts, error)) {
                result.reason = song.chartFile + ": " + error;
                return result;
            }
            song.difficulties = parts->Names();
            result.song = std::move(song);
            return result;
        }
        // A chart for other instruments only: the drums are charted from the audio.
        song.format = SongFormat::Automatic;
        song.chartFile.clear();
    } else if (const FolderFile* midi = FirstMidi(listing)) {
        song.format = SongFormat::GameMidi;
        song.chartFile = midi->name;
        if (!LoadCharts(song, error)) {
            result.reason = song.chartFile + ": " + error;
            return result;
        }
        song.difficulties = "single";
    } else {
        song.format = SongFormat::Automatic;
    }
    if (song.format == SongFormat::Automatic) song.difficulties = "auto";
    result.song = std::move(song);
    return result;
}

SongLibrary SongLibrary::Scan(const fs::path& folder, const fs::path& cacheFile) {
    SongCache cache;
    if (!cacheFile.empty()) cache = SongCache::Load(cacheFile, folder);
    SongCache next;
    SongLibrary library;
    size_t count = 0;
    SongFolder::Walk(folder, MAX_DEPTH, [&](const SongFolder& listing) {
        SongCache::Entry entry = cache.Take(listing.path.string(), listing.Stamp());
        if (!entry.valid) {
            Examined examined = Examine(listing);
            entry = SongCache::Entry::Of(listing, std::move(examined.song), std::move(examined.reason));
        }
        if (entry.song) library.songs.push_back(*entry.song);
        else library.skipped.push_back({entry.folder, entry.reason});
        next.Put(std::move(entry));
        return ++count < MAX_SONGS;
    });
    if (!cacheFile.empty()) next.Save(cacheFile, folder);
    library.Sort();
    return library;
}

void SongLibrary::Sort() {
    std::stable_sort(songs.begin(), songs.end(),
                     [](const CustomSong& a, const CustomSong& b) { return Lower(a.info.title) < Lower(b.info.title); });
    std::stable_sort(skipped.begin(), skipped.end(),
                     [](const SkippedSong& a, const SkippedSong& b) { return a.folder < b.folder; });
}

// --- charts ---

std::optional<SongLibrary::Charts> SongLibrary::LoadCharts(const CustomSong& song, std::string& error) {
    switch (song.format) {
        case SongFormat::GameMidi: {
            const auto bytes = ReadBytes(song.Chart(), DrumMidiImporter::MAX_BYTES, error);
            if (!bytes) return std::nullopt;
            return FromGeneralMidi(*bytes, song.info.offsetMs / 1000.0, error);
        }
        case SongFormat::PartDrums:
        case SongFormat::ChartFile: {
            std::optional<DrumLanes::Parts> parts = ReadParts(song, error);
            if (!parts) return std::nullopt;
            std::optional<DrumLanes::Charts> charts = DrumLanes::Build(*parts, error);
            if (!charts) return std::nullopt;
            return Charts{std::move(charts->hard), std::move(charts->normal)};
        }
        case SongFormat::Automatic: {
            const auto bytes = AutomaticChart(song, error);
            if (!bytes) return std::nullopt;
            // The chart was made from the audio itself: no offset to apply. An empty one means the
            // charter heard no drums; the player has no MIDI file to be told about.
            std::optional<Charts> charts = FromGeneralMidi(*bytes, 0.0, error);
            if (!charts && error == DrumMidiImporter::NO_DRUM_NOTES) error = "no drums were heard in the song's audio";
            return charts;
        }
    }
    error = "unknown chart format";
    return std::nullopt;
}
