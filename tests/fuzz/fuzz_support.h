// What every fuzz program shares: a silent log (each input would print its warnings otherwise)
// that is emptied per input, and a way to stop on a broken promise that libFuzzer reports.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>

#include "engine/core/log.h"

namespace fuzz {

inline void StartInput() {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    engine::Log::Clear();
}

// A folder of this process's own for inputs that must be files (in memory when /dev/shm exists),
// emptied for every input.
inline std::filesystem::path FreshFolder() {
    static const std::filesystem::path root = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        return base / ("drumfall-fuzz-" + std::to_string(::getpid()));
    }();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root, ec);
    return root;
}

inline void WriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An input the code accepted broke what the code promises about it.
[[noreturn]] inline void Broken() { std::abort(); }

}  // namespace fuzz
