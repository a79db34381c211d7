#include "src/songs/song_folder.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <system_error>


namespace fs = std::filesystem;

std::string LowerName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

SongFolder SongFolder::List(const fs::path& folder) {
    SongFolder listing;
    listing.path = folder;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code statError;
        if (entry.is_directory(statError)) {
            listing.subfolders.push_back(entry.path().filename().string());
            continue;
        }
        if (!entry.is_regular_file(statError) || listing.files.size() >= MAX_FILES) continue;
        FolderFile file;
        file.name = entry.path().filename().string();
        file.size = entry.file_size(statError);
        file.modified = entry.last_write_time(statError).time_since_epoch().count();
        listing.files.push_back(std::move(file));
    }
    std::sort(listing.files.begin(), listing.files.end(), [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    std::sort(listing.subfolders.begin(), listing.subfolders.end());
    return listing;
}

bool SongFolder::IsAudio(const std::string& name) {
    static constexpr const char* EXTENSIONS[] = {".ogg", ".opus", ".mp3", ".flac", ".wav"};
    const std::string ext = LowerName(fs::path(name).extension().string());
    return std::any_of(std::begin(EXTENSIONS), std::end(EXTENSIONS), [&](const char* wanted) { return ext == wanted; });
}

bool SongFolder::HoldsSong() const {
    return std::any_of(files.begin(), files.end(), [](const FolderFile& file) {
        const std::string name = LowerName(file.name);
        const std::string ext = fs::path(name).extension().string();
        return IsAudio(name) || ext == ".mid" || ext == ".midi" || ext == ".chart" ||
               name == "song.ini" || name == "song.xml";
    });
}

std::uint64_t SongFolder::Stamp() const {
    // FNV-1a over every file's name, size and time.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < bytes; ++k) hash = (hash ^ p[k]) * 1099511628211ull;
    };
    for (const FolderFile& file : files) {
        mix(file.name.data(), file.name.size() + 1);
        mix(&file.size, sizeof file.size);
        mix(&file.modified, sizeof file.modified);
    }
    return hash;
}

const FolderFile* SongFolder::Find(const std::string& lowerName) const {
    for (const FolderFile& file : files) {
        if (LowerName(file.name) == lowerName) return &file;
    }
    return nullptr;
}

void SongFolder::Walk(const fs::path& root, int maxDepth, const std::function<bool(const SongFolder&)>& found) {
    std::function<bool(const fs::path&, int)> visit = [&](const fs::path& folder, int depth) {
        const SongFolder listing = List(folder);
        // A folder with nothing of a song in it and no folders below is still shown, so the player
        // learns why it is not played.
        // The songs folder itself may be one song's folder (a player may add just that one).
        if (depth == 0 ? listing.HoldsSong() : listing.HoldsSong() || listing.subfolders.empty()) return found(listing);
        if (depth >= maxDepth) return true;
        for (const std::string& sub : listing.subfolders) {
            if (!sub.empty() && sub.front() == '.') continue;  // hidden folders are not the player's songs
            if (!visit(folder / sub, depth + 1)) return false;
        }
        return true;
    };
    visit(root, 0);
}
