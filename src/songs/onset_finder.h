// OnsetFinder: where the song's hits start. The onset strength is the rise of the log band powers
// over the last two frames, against the loudest of the neighbouring bands a frame earlier, so a held
// note, a vibrato or a slow swell adds little and a hit adds a lot. A peak counts when it stands out
// of the strength around it; its time is then set on the attack in the samples themselves.
#pragma once

#include <cstddef>
#include <vector>

#include "src/songs/band_powers.h"
#include "src/songs/mono_audio.h"

struct Onset {
    double time = 0;        // seconds, on the attack
    double strength = 0;    // peak level just after the attack, 0..1
    std::size_t frame = 0;  // the band-power frame of the strength peak
    // Found only in the highs, beside a louder sound that hid it from the full-band strength: a soft
    // hat at most. Such onsets stay out of what is measured over the song's onsets.
    bool highsOnly = false;
};

class OnsetFinder {
public:
    // Nothing quieter than this (peak after the attack) is an onset.
    static constexpr double SILENCE_DB = -45.0;
    static constexpr double MIN_GAP = 0.03;

    // One value a frame.
    static std::vector<float> Strength(const BandPowers& powers);
    static std::vector<Onset> Find(const MonoAudio& audio, const BandPowers& powers,
                                   const std::vector<float>& strength);
    // `onsets` (from Find) with the onsets that only the bands from HIGHS_FROM_HZ up show, in time
    // order: a soft hat between louder hits rises well in the highs but hardly moves the full-band
    // strength. A rise there that is only the top of a wide one (a guitar chord's or a kick's
    // click) is no hat: at least MIN_HIGH_SHARE of what the frame adds must lie in the highs.
    static constexpr double HIGHS_FROM_HZ = 5000;
    static constexpr double MIN_HIGH_SHARE = 0.15;
    static std::vector<Onset> WithHighBandOnsets(const MonoAudio& audio, const BandPowers& powers,
                                                 const std::vector<Onset>& onsets);
    // Seconds of the attack of a hit whose strength peaks at `frame`, and its peak level.
    static double Attack(const MonoAudio& audio, const BandPowers& powers, std::size_t frame, double& peak);
};
