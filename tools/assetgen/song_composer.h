// Writes a level's song as a type-1 MIDI arrangement: bass, chords, pad, lead, arpeggio, synth hits,
// risers and fills, section by section, in the level's style. No drum-kit part: the player plays
// the drums. Before each stage marker the rhythm stops for two beats so the new stage starts on a
// clear change; the song closes on one held chord.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/midi/midi_file.h"
#include "tools/assetgen/level_design.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/song_style.h"

namespace assetgen {

struct ComposedSong {
    engine::midi::MidiFile midi;
    std::vector<double> hitBeats;   // beats of the synth hits, for the computer pad
    std::vector<double> fillBeats;  // first beat of each bar that ends a section with a fill
};

class SongComposer {
public:
    static constexpr int PPQ = 480;

    SongComposer(const LevelDesign& design, const SongStyle& style);
    ComposedSong Compose();

private:
    enum Part { BASS, CHORDS, PAD, LEAD, ARP, HIT, RISER, NOISE, PART_COUNT };

    void SetUpTracks();
    void ComposeSection(std::size_t index);
    void ComposeBar(std::size_t section, double barStart, double from, double to, bool fillBar);
    void PatternPart(Part part, const std::string& pattern, double barStart, double from, double to,
                     const std::vector<int>& keys, int velocity);
    void BassBar(const std::string& pattern, double barStart, double from, double to, int degree, bool fillBar);
    void ArpBar(double barStart, double from, double to, int degree);
    void PadBar(double from, double to, int degree, int velocity);
    void HitsBar(const std::string& pattern, int barInSection, double barStart, double from, double to, int degree);
    void LeadSection(std::size_t section, double from, double to);
    void Riser(double from, double to);
    void StopSwell(double marker);
    void Ending(double beat);

    void AddNote(Part part, double startBeat, double lengthBeats, int key, int velocity);
    void AddControl(Part part, double beat, int controller, int value);
    bool InStop(double beat) const;
    double StopStartAfter(double beat) const;

    int DegreeAt(std::size_t section, double beat) const;
    int ScaleKey(int degree, int base) const;
    std::vector<int> ChordKeys(int degree, int center, bool power) const;
    int BassRoot(int degree) const;
    std::uint64_t Tick(double beat) const;

    const LevelDesign& design;
    const SongStyle& style;
    Rng rng;
    ComposedSong song;
};

}  // namespace assetgen
