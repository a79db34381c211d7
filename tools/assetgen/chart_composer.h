// Writes the drum part the player plays, from the song's sections: kick and snare on the groove,
// hi-hat on the pulse, crash at section starts, tom fills at section ends, the computer pad on the
// song's synth hits. NORMAL is sparser than HARD and leaves out the tom. The result keeps the
// game's rules: silence around each stage marker, at least 0.2 s between two notes of one pad,
// and at most 6 (NORMAL) or 12 (HARD) notes per second over any 2 s.
#pragma once

#include "tools/assetgen/chart_plan.h"
#include "tools/assetgen/level_design.h"
#include "tools/assetgen/song_composer.h"

namespace assetgen {

class ChartComposer {
public:
    ChartComposer(const LevelDesign& design, const ComposedSong& song, LevelsDifficulty difficulty);
    ChartPlan Compose();

private:
    void Groove(std::size_t section);
    void AddPattern(int pad, const char* pattern, double barStart, double from, double to);
    void Crashes();
    void ComputerHits();
    void Ending();
    void RemoveForbidden();
    void KeepPadGaps();
    void KeepDensity();
    bool Allowed(double beat) const;
    double FirstAllowedBeatFrom(double beat) const;
    double Seconds(double beat) const { return design.BeatSeconds(beat); }

    const LevelDesign& design;
    const ComposedSong& song;
    LevelsDifficulty difficulty;
    bool fourOnTheFloor;
    std::vector<ChartNote> notes;
};

}  // namespace assetgen
