#include "src/songs/song_cache.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "src/songs/song_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* MAGIC = "drumfall-songs";
constexpr std::uintmax_t MAX_FILE_BYTES = 256ull * 1024 * 1024;
constexpr size_t SONG_FIELDS = 21;
constexpr size_t SKIP_FIELDS = 4;

std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\\' || k + 1 == text.size()) {
            out.push_back(text[k]);
            continue;
        }
        const char next = text[++k];
        out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (true) {
        const size_t end = line.find('\t', at);
        fields.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return fields;
        at = end + 1;
    }
}

template <typename T>
bool Number(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ReadSong(const std::vector<std::string_view>& f, CustomSong& song) {
    int format = 0, pro = -1, five = 0;
    SongInfo& info = song.info;
    if (!Number(f[3], format) || format < 0 || format > static_cast<int>(SongFormat::Automatic)) return false;
    song.format = static_cast<SongFormat>(format);
    song.audioFile = Unescape(f[4]);
    song.chartFile = Unescape(f[5]);
    song.stems = Unescape(f[6]);
    song.art = Unescape(f[7]);
    song.difficulties = Unescape(f[8]);
    info.title = Unescape(f[9]);
    info.artist = Unescape(f[10]);
    info.album = Unescape(f[11]);
    info.genre = Unescape(f[12]);
    info.year = Unescape(f[13]);
    info.charter = Unescape(f[14]);
    if (!Number(f[15], info.lengthSeconds) || !Number(f[16], info.diffDrums) || !Number(f[17], pro) ||
        !Number(f[18], five) || !Number(f[19], info.offsetMs) || !Number(f[20], info.previewSeconds))
        return false;
    if (!std::isfinite(info.lengthSeconds) || !std::isfinite(info.previewSeconds)) return false;
    if (pro >= 0) info.proDrums = pro == 1;
    info.fiveLane = five == 1;
    return !song.audioFile.empty();
}

std::string WriteSong(const CustomSong& song) {
    const SongInfo& info = song.info;
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%.17g\t%d\t%d\t%d\t%d\t%.17g", info.lengthSeconds, info.diffDrums,
                  info.proDrums ? (*info.proDrums ? 1 : 0) : -1, info.fiveLane ? 1 : 0, info.offsetMs,
                  info.previewSeconds);
    std::string line = std::to_string(static_cast<int>(song.format));
    for (const std::string* text : {&song.audioFile, &song.chartFile, &song.stems, &song.art, &song.difficulties,
                                    &info.title, &info.artist, &info.album, &info.genre, &info.year, &info.charter}) {
        line += '\t';
        line += Escape(*text);
    }
    return line + '\t' + numbers;
}

}  // namespace

SongCache::Entry SongCache::Entry::Of(const SongFolder& listing, std::optional<CustomSong> song, std::string reason) {
    Entry entry;
    entry.valid = true;
    entry.folder = listing.path.string();
    entry.stamp = listing.Stamp();
    entry.song = std::move(song);
    entry.reason = std::move(reason);
    return entry;
}

fs::path SongCache::FileFor(const fs::path& dataFolder, const fs::path& root) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : fs::absolute(root).lexically_normal().string()) hash = (hash ^ c) * 1099511628211ull;
    char name[48];
    std::snprintf(name, sizeof name, "song-cache-%016llx.tsv", static_cast<unsigned long long>(hash));
    return dataFolder / name;
}

SongCache SongCache::Load(const fs::path& file, const fs::path& root) {
    SongCache cache;
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > MAX_FILE_BYTES) return cache;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string_view rest = text;
    bool header = true;
    while (!rest.empty() && cache.entries.size() < MAX_ENTRIES) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const std::vector<std::string_view> f = Fields(line);
        if (header) {
            int version = 0;
            if (f.size() != 3 || f[0] != MAGIC || !Number(f[1], version) || version != VERSION ||
                Unescape(f[2]) != root.string())
                return cache;
            header = false;
            continue;
        }
        Entry entry;
        if (f.size() < 3) continue;
        entry.folder = Unescape(f[0]);
        if (!Number(f[1], entry.stamp)) continue;
        if (f[2] == "song" && f.size() == SONG_FIELDS) {
            CustomSong song;
            song.folder = entry.folder;
            if (!ReadSong(f, song)) continue;
            entry.song = std::move(song);
        } else if (f[2] == "skip" && f.size() == SKIP_FIELDS) {
            entry.reason = Unescape(f[3]);
        } else {
            continue;
        }
        entry.valid = true;
        cache.Put(std::move(entry));
    }
    return cache;
}

bool SongCache::Save(const fs::path& file, const fs::path& root) const {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << MAGIC << '\t' << VERSION << '\t' << Escape(root.string()) << '\n';
        for (const Entry& entry : entries) {
            if (!entry.valid) continue;
            out << Escape(entry.folder) << '\t' << entry.stamp << '\t';
            if (entry.song) out << "song\t" << WriteSong(*entry.song) << '\n';
            else out << "skip\t" << Escape(entry.reason) << '\n';
        }
        out.close();
        if (!out.good()) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

SongCache::Entry SongCache::Take(const std::string& folder, std::uint64_t stamp) {
    const auto found = byFolder.find(folder);
    if (found == byFolder.end()) return {};
    Entry& entry = entries[found->second];
    if (!entry.valid || entry.stamp != stamp) return {};
    Entry taken = std::move(entry);
    entry.valid = false;
    return taken;
}

void SongCache::Put(Entry entry) {
    const auto found = byFolder.find(entry.folder);
    if (found != byFolder.end()) {
        entries[found->second] = std::move(entry);
        return;
    }
    byFolder.emplace(entry.folder, entries.size());
    entries.push_back(std::move(entry));
}
