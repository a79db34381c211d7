// What every fuzz program shares: a silent log (each input would print its warnings otherwise)
// that is emptied per input, and a way to stop on a broken promise that libFuzzer reports.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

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

// For LLVMFuzzerInitialize: adds "-detect_leaks=0" to the fuzzer's own flags. libvorbis leaks a
// little on some broken files (tests/fuzz/lsan.supp), and every input that leaks makes the leak
// checker scan the whole heap: for targets that decode many broken files that scan is nearly all
// of the time. The sanitizer build of the suite and the audio_decoding target still look for leaks.
inline void NoLeakScanPerInput(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char flag[] = "-detect_leaks=0";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, flag);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

// An input the code accepted broke what the code promises about it.
[[noreturn]] inline void Broken() { std::abort(); }

}  // namespace fuzz
