// WriteOgg: a quiet mono tone written as OGG Vorbis through libsndfile, as a player's own song file
// would be, for the tests that import and play songs.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

inline void WriteOgg(const std::filesystem::path& file, double seconds) {
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out) {
        ADD_FAILURE() << "cannot write " << file << ": " << sf_strerror(nullptr);
        return;
    }
    std::vector<float> tone(static_cast<size_t>(seconds * 48000));
    for (size_t k = 0; k < tone.size(); ++k) tone[k] = 0.2f * static_cast<float>(std::sin(k * 0.05));
    // The Vorbis encoder takes its input a block at a time.
    for (size_t at = 0; at < tone.size(); at += 4096) {
        sf_write_float(out, tone.data() + at, static_cast<sf_count_t>(std::min<size_t>(4096, tone.size() - at)));
    }
    sf_close(out);
}
