// BeatTracker: the song's beats from its onset strength. The overall tempo comes from how well the
// strength lines up with itself one beat later (and two, three and four beats later, which pins the
// period to a fraction of a frame); a local tempo measured over a few seconds at a time lets the beat
// follow a song that drifts or changes tempo; dynamic programming then lays the beats on the strongest
// onsets that keep to that tempo, and a local straight-line fit through them smooths away the frame steps.
#pragma once

#include <vector>

class BeatTracker {
public:
    static constexpr double SLOWEST_BPM = 60.0;
    static constexpr double FASTEST_BPM = 200.0;

    struct Grid {
        std::vector<double> beats;  // seconds, in order
        double bpm = 0;             // the song's main tempo
    };

    // `strength` has one value a frame of `frameSeconds`; `frameOffset` is the seconds to add to
    // a frame's start to reach the attack its strength peak stands for. A beat within SNAP of one of
    // `attacks` (onset times, in order) is moved onto it before the smoothing, which then stands on
    // sample-exact times rather than frames.
    // With `aroundBpm`, the song's tempo is looked for within AROUND of it (a tempo the drums have
    // already told) instead of over the whole range.
    static Grid Track(const std::vector<float>& strength, double frameSeconds, double frameOffset,
                      const std::vector<double>& attacks = {}, double aroundBpm = 0);
    static constexpr double AROUND = 1.15;
    static constexpr double SNAP = 0.03;

    // The period in frames (fractional) that best lines `strength` up with itself, between the
    // two tempos, leaning towards `preferredBpm`.
    static double Period(const std::vector<float>& strength, std::size_t from, std::size_t to, double frameSeconds,
                         double slowestBpm, double fastestBpm, double preferredBpm);
};
