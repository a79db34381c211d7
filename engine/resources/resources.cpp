#include "engine/resources/resources.h"

#include <fstream>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

static const char* const EXTENSIONS[] = {".mp3", ".ogg", ".wav", ".flac", ".mid", ".svg",
                                         ".png", ".xml", ".txt", ".json", ".ttf", ".prefab"};

void Resources::SetRoots(std::vector<fs::path> newRoots) { roots = std::move(newRoots); }

std::optional<fs::path> Resources::Locate(std::string_view path) {
    std::error_code ec;
    for (const auto& root : roots) {
        fs::path exact = root / fs::path(path);
        if (fs::is_regular_file(exact, ec)) return exact;
        for (const char* ext : EXTENSIONS) {
            fs::path candidate = root / fs::path(std::string(path) + ext);
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& file, uintmax_t maxBytes) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    if (size > maxBytes) {
        Log::Error(Log::Cat("file too large to read: ", file.string(), " (", size, " bytes)"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
    auto file = Locate(path);
    if (!file) {
        Log::Error(Log::Cat("resource not found: ", path));
        return std::nullopt;
    }
    auto bytes = ReadFileBytes(*file, MAX_FILE_BYTES);
    if (!bytes) Log::Error(Log::Cat("resource unreadable: ", file->string()));
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
