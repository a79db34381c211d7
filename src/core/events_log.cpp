#include "src/core/events_log.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/audio/audio_settings.h"
#include "engine/core/log.h"
#include "engine/core/run_status.h"
#include "engine/core/time.h"
#include "src/chart/drum.h"

using engine::Log;

bool EventsLog::Open(const std::string& path) {
    Close();
    filePath = path;
    file.open(path, std::ios::out | std::ios::trunc);
    if (!file) {
        Log::Error(Log::Cat("events log ", path, " couldn't be opened for writing"));
        return false;
    }
    return true;
}

void EventsLog::Close() {
    if (!file.is_open()) return;
    file.close();
    if (!file) WriteFailed();
}

int64_t EventsLog::FrameOf(double dspTime) {
    return static_cast<int64_t>(std::llround(dspTime * engine::AudioSettings::outputSampleRate));
}

std::string EventsLog::Number(double value, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

void EventsLog::Write(std::string_view event, std::string_view fields) {
    if (!file.is_open()) return;
    const int64_t dsp = engine::AudioSettings::dspFrames();
    file << "{\"event\":\"" << event << "\",\"frame\":" << engine::Time::frameCount << ",\"dsp\":" << dsp << fields
         << "}\n";
    // Each line is complete on disk, so a run that is cut short still leaves a readable log.
    file.flush();
    if (!file) WriteFailed();
}

void EventsLog::WriteFailed() {
    file.close();
    engine::RunStatus::Fail(Log::Cat("the events log could not be written to ", filePath));
    // A log cut off at a failed write is not the run's record: leave none rather than a wrong one.
    std::error_code ec;
    if (std::filesystem::is_regular_file(filePath, ec)) std::filesystem::remove(filePath, ec);
}

void EventsLog::Release(const Drum& drum, double clock) {
    ++tally.released;
    Write("release",
          Log::Cat(",\"index\":", drum.QueueNumber, ",\"pad\":", drum.DrumNumber, ",\"start\":", Number(drum.StartTime),
                   ",\"end\":", Number(drum.EndTime), ",\"clock\":", Number(clock, 12)));
}

void EventsLog::Schedule(const Drum& drum, int64_t dspFrame) {
    ++tally.scheduled;
    Write("schedule",
          Log::Cat(",\"index\":", drum.QueueNumber, ",\"pad\":", drum.DrumNumber, ",\"dspFrame\":", dspFrame));
}

void EventsLog::Leave(const Drum& drum, bool hit) {
    ++tally.left;
    if (hit) ++tally.leftHit;
    Write("leave", Log::Cat(",\"index\":", drum.QueueNumber, ",\"hit\":", hit ? "true" : "false"));
}

void EventsLog::SongStart(int64_t dspFrame, double position) {
    ++tally.songStarts;
    Write("songStart", Log::Cat(",\"dspFrame\":", dspFrame, ",\"position\":", Number(position, 12)));
}

void EventsLog::Finish() {
    ++tally.finishes;
    Write("finish", "");
}

void EventsLog::GameOver() {
    ++tally.gameOvers;
    Write("gameOver", "");
}

void EventsLog::Judge(int pad, int index, std::string_view kind, double distance, int score, int combo, int misses) {
    Judgement judgement;
    judgement.pad = pad;
    judgement.index = index;
    judgement.kind = kind;
    judgement.distance = distance;
    judgement.combo = combo;
    Judge(judgement, score, misses);
}

void EventsLog::Judge(const Judgement& j, int score, int misses) {
    if (j.tap) {
        ++tally.taps;
        Write("tap", Log::Cat(",\"pad\":", j.pad, ",\"clock\":", Number(j.clock, 12)));
    }
    if (!j.kind.empty()) ++tally.judgements;
    OnJudge.Invoke(j);
    if (j.kind.empty()) return;
    const std::string measured = j.distance < 0.0 ? std::string("null") : Number(j.distance, 6);
    Write("judge", Log::Cat(",\"pad\":", j.pad, ",\"index\":", j.index, ",\"kind\":\"", j.kind, "\",\"distance\":", measured,
                            ",\"score\":", score, ",\"combo\":", j.combo, ",\"misses\":", misses));
}
