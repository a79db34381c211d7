// The short pieces around the game: the win and lose stings of the end-of-stage popup, the splash
// jingle, and the menu music, written as MIDI for FluidSynth.
#pragma once

#include "tools/assetgen/midi_sketch.h"

namespace assetgen {

class JingleComposer {
public:
    static MidiSketch Win();
    static MidiSketch Lose();
    static MidiSketch Splash();
    // `cycles` copies of the eight-bar loop back to back; the generator keeps a middle copy, so the
    // reverb tails of one pass run into the next exactly as they do when the clip loops.
    static MidiSketch MenuLoop(int cycles);
    static constexpr double MENU_BPM = 120;
    static constexpr int MENU_LOOP_BEATS = 32;
};

}  // namespace assetgen
