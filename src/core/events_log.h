// EventsLog: a record of what a stage did, one JSON object per line (--events FILE.jsonl), for
// checks that read a run afterwards. Every line carries the frame number and the DSP frame it was
// written at. It also counts the events, for the summary line of a headless run.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "src/core/tap.h"

class Drum;

// How many of each event a run wrote (counted whether or not a file is open).
struct EventCounts {
    int released = 0;
    int scheduled = 0;
    int left = 0;
    int leftHit = 0;
    int songStarts = 0;
    int finishes = 0;
    int gameOvers = 0;
    int taps = 0;
    int judgements = 0;
};

class EventsLog {
public:
    using Counts = EventCounts;

    // Opens (truncates) the file; false and a logged error when it cannot be written.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen() { return file.is_open(); }
    static const Counts& counts() { return tally; }
    static void ResetCounts() { tally = {}; }

    static void Release(const Drum& drum, double clock);
    static void Schedule(const Drum& drum, int64_t dspFrame);
    static void Leave(const Drum& drum, bool hit);
    static void SongStart(int64_t dspFrame, double position);
    static void Finish();
    static void GameOver();
    // What one judgement was: of a tap (index -1 for a tap on an empty pad) or of a note that
    // left play (its Perfect on the auto-player pad, or its miss). Every tap on a pad gives one,
    // also a tap that judged nothing (free play, a stage already decided: `kind` empty). A negative
    // distance means none was measured. combo is the bookkeeping after it.
    struct Judgement {
        int pad = 0;
        int index = -1;
        std::string_view kind;
        double distance = -1.0;
        int combo = 0;
        std::optional<::Tap> tap;  // the tap judged; none for a note leaving play
        double clock = 0.0;        // the chart clock of the latest frame, when the tap came
        std::optional<double> heard;    // the song position the player heard at the tap (every tap)
        std::optional<double> errorMs;  // that against the note's landing (negative: early)
    };
    // Writes the judgement's lines (the tap's, then the judgement's) with the score and misses
    // after it, and raises OnJudge: the one event the timing results and the replays listen to,
    // raised whether or not a file is open.
    static void Judge(const Judgement& judgement, int score, int misses);
    // A note's judgement without a tap.
    static void Judge(int pad, int index, std::string_view kind, double distance, int score, int combo, int misses);
    // Its public hooks, in the engine context too.
    struct Hooks {
        engine::Event<const Judgement&> OnJudge;
    };
    static inline engine::Event<const Judgement&>& OnJudge = engine::Context<Hooks>().OnJudge;

    // One line: {"event":name,"frame":..,"dsp":..,<fields>}; fields is "" or starts with ",".
    static void Write(std::string_view event, std::string_view fields);
    // The DSP frame a DSP time falls on, as PlayScheduled rounds it.
    static int64_t FrameOf(double dspTime);
    // A float as the chart stores it: 9 significant digits, enough to give back the same float.
    static std::string Number(double value, int digits = 9);

private:
    // Ends the log after a write or its close failed: reported as a failure of the run.
    static void WriteFailed();

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::ofstream file;
        std::string filePath;
        Counts tally;
    };
    static inline std::ofstream& file = engine::Context<State>().file;
    static inline std::string& filePath = engine::Context<State>().filePath;
    static inline Counts& tally = engine::Context<State>().tally;
};
