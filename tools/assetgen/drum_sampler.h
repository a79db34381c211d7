// Renders the pads' samples from the acoustic drum kits, one hit each, dry, trimmed to start on
// their first sounding frame and normalised; the computer pad gets a synthesised electronic hit.
#pragma once

#include <string>

#include "tools/assetgen/audio_buffer.h"
#include "tools/assetgen/chart_plan.h"

namespace assetgen {

class DrumSampler {
public:
    // Pads sound together and over the song: each sample leaves room for the others, so that a
    // kick, a crash and the music at full volume rarely reach the output limiter.
    static constexpr double PEAK_DB = -8.0;

    // `soundfontDir` holds the kits' soundfonts. Returns an empty buffer and an error on failure.
    static AudioBuffer Render(int pad, const std::string& soundfontDir, std::string& error);
    // Cuts the silence before the first sounding frame and the fade after the last one.
    static void TrimAndNormalize(AudioBuffer& buffer);
};

}  // namespace assetgen
