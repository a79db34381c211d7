// DrumStem: a song folder may hold its drums on their own beside the mix, as drums.ogg or as
// several drums_*.ogg parts (or .opus, .mp3, .flac, .wav). Charting those instead of the mix
// leaves out every other instrument; the mix stays what is played.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/songs/mono_audio.h"

class DrumStem {
public:
    static constexpr std::size_t MAX_PARTS = 8;

    // drums.* or drums_*.* in an audio format the game reads, any case.
    static bool IsStem(const std::filesystem::path& file);
    // The folder's drum stem files, in name order (at most MAX_PARTS).
    static std::vector<std::filesystem::path> Find(const std::filesystem::path& folder);
    // The parts decoded and added into one channel at the first part's rate; a part at another
    // rate, or one that does not decode, is left out and named in `warning`. Nothing when no part decodes.
    static std::optional<MonoAudio> Mix(const std::vector<std::filesystem::path>& parts, std::uintmax_t maxBytes,
                                        std::string& warning);
};
