// WriteMonoWav: a 16-bit mono PCM WAV file made by hand, for tests and benchmarks that need a
// sample on disk without going through the content generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

inline void WriteMonoWav(const std::filesystem::path& file, const std::vector<int16_t>& samples,
                         uint32_t rate = 48000) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);  // format chunk size
    u16(out, 1);   // PCM
    u16(out, 1);   // mono
    u32(out, rate);
    u32(out, rate * 2);  // bytes per second
    u16(out, 2);         // bytes per frame
    u16(out, 16);        // bits per sample
    out.write("data", 4);
    u32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}
