// SongFolder: one folder's files as the library sees them (name, size, time of last change), read
// with one directory listing, and the walk that finds every song folder below the songs folder.
// The listing's stamp is what the library cache keys a folder by: any file added, removed,
// rewritten or touched changes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct FolderFile {
    std::string name;
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // nanoseconds of the file clock
};

class SongFolder {
public:
    static constexpr size_t MAX_FILES = 500;

    std::filesystem::path path;
    std::vector<FolderFile> files;  // regular files, by name
    std::vector<std::string> subfolders;

    static SongFolder List(const std::filesystem::path& folder);
    // Whether a file of this name is audio the game plays (OGG, Opus, MP3, FLAC, WAV).
    static bool IsAudio(const std::string& name);
    // True when it holds anything a song is made of: audio, a chart or a song.ini / song.xml.
    bool HoldsSong() const;
    std::uint64_t Stamp() const;
    const FolderFile* Find(const std::string& lowerName) const;

    // Calls `found` for every song folder below `root` (not below a song folder), in name order,
    // down to `maxDepth` levels; stops early when `found` returns false. A folder with no folders
    // inside counts as a song folder even when it holds nothing of one. A `root` that holds a
    // song is that one song folder.
    static void Walk(const std::filesystem::path& root, int maxDepth, const std::function<bool(const SongFolder&)>& found);
};

std::string LowerName(std::string name);
