// The sound of one venue: which General MIDI instruments play each part, the chord progressions,
// and the rhythm of each part in each kind of section. Patterns are strings of sixteenth-note steps
// (16 a bar; longer strings span several bars):
//   bass:   'x' root, 'o' octave, '5' fifth, '3' third, '-' hold, '.' rest
//   chords: 'x' chord, '-' hold, '.' rest
//   hits:   'x' a synth hit (the computer pad plays these)
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/assetgen/level_design.h"

namespace assetgen {

struct Instrument {
    int program = 0;   // General MIDI program, 0-based
    int volume = 100;  // controller 7
    int pan = 64;
    int reverb = 40;  // controller 91
    int chorus = 0;   // controller 93
    int octave = 0;   // shift from the part's usual register, in octaves
};

struct SectionStyle {
    std::string bass;
    std::string chords;
    std::string hits;
    bool pad = false;
    bool lead = false;
    bool arp = false;
};

struct SongStyle {
    Instrument bass, chords, pad, lead, arp, hit, riser, noise;
    bool minor = true;
    bool powerChords = false;  // chords as root-fifth-octave (guitar)
    bool sevenths = false;     // chords with their seventh
    int arpStepsPerBar = 16;
    int leadNotesPerBar = 4;            // rough density of the lead melody
    std::vector<int> verseProgression;  // scale degrees (0-based), one per bar, cycled
    std::vector<int> dropProgression;
    std::vector<int> breakProgression;
    std::array<SectionStyle, SECTION_KIND_COUNT> sections;

    const SectionStyle& For(SectionKind kind) const { return sections[static_cast<int>(kind)]; }
    const std::vector<int>& ProgressionFor(SectionKind kind) const;
    static SongStyle Of(Style style);
};

}  // namespace assetgen
