// DrumTranscriber: which drums sound at each onset. What an onset adds to the spectrum (the band
// magnitudes just after it less those just before) is split into a few spectral shapes by
// non-negative factorisation: shapes for kick, snare, hi-hat, tom and cymbal are seeded from how
// such drums sound and then learned from the song itself, beside two shapes for pitched notes
// (bass, chords, melody) that soak up whatever is not a drum. A drum is heard at an onset when its
// shape carries a fair share of what the onset added and is loud for that drum in this song. The
// snare and tom shapes are read together as one mid drum, since a kit's snare may settle on either;
// a mid drum with little air above the body, against the song's other mid drums, is a tom, and one
// whose air has died away within a few tens of milliseconds had no wires and is no snare.
// A short bright click that does not ring is a stroke on the snare's rim, not a cymbal, and such a
// click struck with a kick is heard by what the kick's own click cannot account for. Onsets
// whose rise sits in narrow spectral peaks (the partials of a note) get no drum but a kick the kick
// shape plainly carries or whose thump dies without holding a pitch, or a hat where their highs are
// noise (a hat struck with a chord); those whose highs sit in peaks too get no
// hat or cymbal, and a song with too few onsets that are plainly noisy, in the body or in the highs,
// gets none at all. A "kick" whose low end holds a steady pitch, with less thump than the song's
// usual kick, is a bass note.
#pragma once

#include <array>
#include <vector>

#include "src/songs/band_powers.h"
#include "src/songs/mono_audio.h"
#include "src/songs/onset_finder.h"
#include "src/songs/real_fft.h"

class DrumTranscriber {
public:
    enum Shape { KICK = 0, SNARE, HIHAT, TOM, CYMBAL, LOW_TONE, MID_TONE, SHAPES };
    static constexpr int DRUMS = CYMBAL + 1;

    struct Heard {
        // 0 where the drum is not heard, else its loudness 0..1 against its usual loudness in the song.
        std::array<double, DRUMS> level{};
        // Where a cymbal is heard: whether its air still rings a little after the hit, as a
        // crash's does and a ride's tick, a click or a chord's does not.
        bool rings = false;
        // Whether the onset's air rings on and stands well above what came before it, as a crash's
        // does even where a louder kick takes most of the onset.
        bool crash = false;
    };

    // One answer per onset, in the same order.
    static std::vector<Heard> Transcribe(const MonoAudio& audio, const BandPowers& powers,
                                         const std::vector<Onset>& onsets);

    // How much of what an onset adds to the spectrum (150 Hz to 6 kHz, at fine resolution) sits in
    // narrow peaks, 0..1: high for the partials of a note or chord, low for the noise of a drum.
    // `fft` must be TONALITY_WINDOW long; it is only working space.
    static constexpr std::size_t TONALITY_WINDOW = 2048;
    static double Tonality(const MonoAudio& audio, double seconds, RealFft& fft);

    // What each onset adds, one row of BANDS magnitudes per onset, each band's sustain taken out
    // so that what remains is the hit.
    static std::vector<std::array<float, BandPowers::BANDS>> Rises(const BandPowers& powers,
                                                                         const std::vector<Onset>& onsets);
};
