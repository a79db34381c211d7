// BarGrid: the tracked beats settled against the drums heard on them, and the bars laid on them.
// The tracker sees only how strongly the song's onsets recur; the drums say which of its pulses is
// the beat (not the off-beat, not twice or half the beat) and on which beat the bars start.
#pragma once

#include <functional>
#include <vector>

#include "src/songs/band_powers.h"
#include "src/songs/song_chart.h"

class BarGrid {
public:
    // A hit this close to a beat is on it.
    static constexpr double ON_BEAT = 0.05;

    // Moves `beats` onto the song's own beat: off the off-beats a syncopated part can lead the
    // tracker onto, and to the tempo the drums keep when the tracker counted twice or half as fast, or
    // one beat in every one and a half.
    // Returns what the tempo was multiplied by (1, 2, 1/2 or 3/2). When it changes, `retrack`
    // (given) tracks the song again near the new tempo, so the beats stand on the song's own attacks
    // all through rather than on a grid worked out from the old one.
    using Retrack = std::function<std::vector<double>(double bpm)>;
    static double Settle(std::vector<double>& beats, const std::vector<ChartHit>& hits, const BandPowers& powers,
                         const Retrack& retrack = {});
    // The bar lines: every fourth beat, starting on the beat the bars start on.
    static std::vector<double> Bars(const std::vector<double>& beats, const std::vector<ChartHit>& hits,
                                    const BandPowers& powers);
};
