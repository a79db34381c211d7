// What the generator knows about each level: its song name, style, tempo, the beats where stages
// 2 to 4 begin (they fall on the game's marker times), and the sections the song is built from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

enum class SectionKind { Intro, Verse, Build, Drop, Break, Solo, Outro, End };
inline constexpr int SECTION_KIND_COUNT = 7;  // End is not a playable section

enum class Style { GarageRock, PartyElectro, ClubHouse, Techno, IslandTrance };

struct Section {
    double startBeat = 0;
    SectionKind kind = SectionKind::Verse;
};

struct LevelDesign {
    int level = 1;
    std::string song;
    Style style = Style::GarageRock;
    double bpm = 120;
    std::array<double, 3> markerBeats{};   // where stages 2, 3 and 4 begin
    std::array<float, 3> markerSeconds{};  // the game's marker table for the level
    std::vector<Section> sections;         // in order; the last one is End, the closing hit
    int tonic = 40;                        // MIDI key of the tonic in the chord octave
    std::uint64_t seed = 1;

    std::uint32_t MicrosPerQuarter() const;
    double SecondsPerBeat() const { return MicrosPerQuarter() / 1e6; }
    double BeatSeconds(double beat) const { return beat * SecondsPerBeat(); }
    double EndBeat() const { return sections.back().startBeat; }
    // Seconds of music after the closing hit: its ring-out, then silence.
    static constexpr double TAIL_SECONDS = 3.5;
};

const std::vector<LevelDesign>& LevelDesigns();

}  // namespace assetgen
