// SongChart: a drum chart of a player's own song, in seconds of the song's audio, before it becomes
// a chart file the game plays. It holds the hits by pad, the bar lines the stage cuts may fall on,
// and knows the rules every playable chart keeps: a pad is never asked for twice within
// MIN_PAD_GAP, and no more than a set number of notes fall per second.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/chart/chart_limits.h"


struct ChartHit {
    int pad = 0;             // 0 kick, 1 snare, 2 hi-hat, 3 tom, 4 crash, 5 computer
    double time = 0;         // seconds of the song's audio at which the hit is due
    int velocity = 100;      // 1..127: how hard it was played (ghost notes are soft)
    bool downbeat = false;   // falls on the first beat of a bar
};

class SongChart {
public:
    static constexpr double MIN_PAD_GAP = ChartLimits::MIN_PAD_GAP;
    // The song starts this long before the first note, so the first note has time to fall.
    static constexpr double FIRST_NOTE_AT = 2.5;
    static constexpr int STAGE_COUNT = 5;
    // Stages 1 to 4 are the four parts between the three markers; stage 5 is the whole song.
    static constexpr int MARKER_COUNT = 3;
    // A stage's song starts START_BEFORE_MARKER before its marker; its first note is due at least
    // STAGE_LEAD_IN after that start, and the stage before ends STAGE_LEAD_OUT before the marker.
    static constexpr double START_BEFORE_MARKER = ChartLimits::START_BEFORE_MARKER;
    static constexpr double STAGE_LEAD_IN = ChartLimits::STAGE_LEAD_IN;
    static constexpr double STAGE_LEAD_OUT = ChartLimits::STAGE_LEAD_OUT;

    std::vector<ChartHit> hits;  // in time order
    std::vector<double> bars;    // bar lines, in time order
    std::array<double, MARKER_COUNT> markers{};

    static constexpr int MaxNotesPerSecond(LevelsDifficulty difficulty) { return ChartLimits::MaxNotesPerSecond(difficulty); }

    // Sorts the hits, drops those too early to fall in time and those that break the pad gap or
    // the density of `difficulty` (the stronger hit of a clash is kept).
    void Enforce(LevelsDifficulty difficulty);
    // A NORMAL chart from this (HARD) one: downbeats and strong hits stay, ghost notes and the fast
    // notes of fills go, and the result keeps the NORMAL limits.
    SongChart Thinned() const;
    // Places the three stage cuts on the bar lines nearest each quarter of the song and clears the
    // notes that would crowd a stage's start. Bars are made up every two seconds when the chart has
    // none. False when the chart is too short to hold five stages.
    bool PlaceMarkers();
    // Clears the notes that would crowd the start of a stage at the markers already set (a second
    // difficulty takes the first one's markers, so both cut the song in the same places). False
    // when fewer notes than stages are left.
    bool ClearAroundMarkers();
    // The first offence against the rules of `difficulty`, or an empty text.
    std::string Check(LevelsDifficulty difficulty) const;

    // The game's own chart file: a fixed tempo of 120 beats per minute, each note's on-event written
    // FALL_AHEAD seconds before it is due, the stage markers, and one closing entry after the last
    // note that is never played.
    std::vector<std::uint8_t> ToGameChart() const;

    static constexpr double FALL_AHEAD = ChartLimits::FALL_AHEAD;
};
