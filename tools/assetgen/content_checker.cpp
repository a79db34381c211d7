#include "tools/assetgen/content_checker.h"

#include "tools/assetgen/drum_sampler.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "tools/assetgen/audio_file.h"
#include "tools/assetgen/level_design.h"
#include "tools/assetgen/mastering.h"
#include "tools/assetgen/resource_names.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

std::string Format(const char* format, double a, double b = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::optional<DecodedAudio> Load(const std::string& dir, const std::string& path,
                                 std::vector<std::string>& violations) {
    if (!fs::exists(dir + "/" + path)) {
        violations.push_back(path + ": missing");
        return std::nullopt;
    }
    std::string error;
    std::optional<DecodedAudio> audio = AudioFile::Read(dir + "/" + path, error);
    if (!audio) violations.push_back(path + ": cannot be decoded: " + error);
    if (audio && audio->buffer.Frames() == 0) {
        violations.push_back(path + ": holds no audio");
        return std::nullopt;
    }
    return audio;
}

// The first frame louder than a small fraction of the peak.
std::size_t Onset(const AudioBuffer& buffer) {
    const float threshold = buffer.Peak() * 0.01f;
    for (std::size_t i = 0; i < buffer.Frames(); ++i) {
        for (int c = 0; c < buffer.channels; ++c) {
            if (std::fabs(buffer.At(i, c)) > threshold) return i;
        }
    }
    return buffer.Frames();
}

}  // namespace

std::vector<std::string> ContentChecker::Check(const std::string& dir, ContentStats* stats) {
    ContentStats local;
    ContentStats& s = stats != nullptr ? *stats : local;
    std::vector<std::string> violations;
    CheckCharts(dir, s, violations);
    CheckSongs(dir, s, violations);
    CheckSamples(dir, violations);
    CheckEffects(dir, violations);
    for (const std::string& path : ResourceNames::All()) {
        std::error_code error;
        const auto size = fs::file_size(dir + "/" + path, error);
        if (!error) s.totalBytes += size;
    }
    return violations;
}

void ContentChecker::CheckCharts(const std::string& dir, ContentStats& stats, std::vector<std::string>& violations) {
    for (const LevelDesign& design : LevelDesigns()) {
        int playable[2] = {0, 0};
        for (LevelsDifficulty difficulty : {LevelsDifficulty::NORMAL, LevelsDifficulty::HARD}) {
            const std::string path = ResourceNames::Chart(design, difficulty);
            std::ifstream in(dir + "/" + path, std::ios::binary);
            if (!in) {
                violations.push_back(path + ": missing");
                continue;
            }
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ChartReport report = ChartChecker::Check(bytes, design.markerSeconds, difficulty);
            for (const std::string& violation : report.violations) violations.push_back(path + ": " + violation);
            playable[difficulty == LevelsDifficulty::HARD ? 1 : 0] = report.playableNotes;
            stats.charts.push_back({path, std::move(report)});
        }
        if (playable[1] <= playable[0]) {
            violations.push_back(ResourceNames::Chart(design, LevelsDifficulty::HARD) +
                                 Format(": %.0f notes, not denser than NORMAL's %.0f", playable[1], playable[0]));
        }
    }
}

void ContentChecker::CheckSongs(const std::string& dir, ContentStats& stats, std::vector<std::string>& violations) {
    const std::vector<LevelDesign>& designs = LevelDesigns();
    std::vector<std::optional<DecodedAudio>> decoded(designs.size());
    std::vector<std::vector<std::string>> found(designs.size());
    // Decoding minutes of Vorbis is the slow part of the check: one thread per song.
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        threads.emplace_back([&, i] { decoded[i] = Load(dir, ResourceNames::Song(designs[i]), found[i]); });
    }
    for (std::thread& thread : threads) thread.join();

    // The pads' samples, for the mix of each song with its HARD chart (missing ones are reported by
    // CheckSamples).
    std::vector<std::optional<DecodedAudio>> padSamples;
    for (const char* name : ResourceNames::PadSamples()) {
        std::vector<std::string> ignored;
        padSamples.push_back(Load(dir, ResourceNames::Sound(name, ".mp3"), ignored));
    }

    double quietest = 1e9;
    double loudest = -1e9;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const LevelDesign& design = designs[i];
        const std::string path = ResourceNames::Song(design);
        violations.insert(violations.end(), found[i].begin(), found[i].end());
        if (!decoded[i]) continue;
        const AudioBuffer& audio = decoded[i]->buffer;
        if (decoded[i]->majorFormat != SF_FORMAT_OGG || decoded[i]->subtype != SF_FORMAT_VORBIS) {
            violations.push_back(path + ": not OGG Vorbis");
        }
        if (audio.sampleRate != 48000 || audio.channels != 2) {
            violations.push_back(
                path + Format(": %.0f Hz, %.0f channels; 48000 Hz stereo expected", audio.sampleRate, audio.channels));
        }
        const double peakDb = Mastering::ToDb(audio.Peak());
        const double rmsDb = Mastering::ToDb(audio.Rms());
        if (peakDb > MAX_PEAK_DB)
            violations.push_back(path + Format(": peak %.2f dBFS, at most %.1f expected", peakDb, MAX_PEAK_DB));
        quietest = std::min(quietest, rmsDb);
        loudest = std::max(loudest, rmsDb);
        for (const ContentStats::Chart& chart : stats.charts) {
            const bool ofLevel = chart.path.find("Lvl" + std::to_string(design.level) + "_") != std::string::npos;
            if (ofLevel && audio.Seconds() < chart.report.lastDue + WIN_AND_FADE_SECONDS) {
                violations.push_back(path +
                                     Format(": lasts %.2f s, but %.2f s are needed", audio.Seconds(),
                                            chart.report.lastDue + WIN_AND_FADE_SECONDS) +
                                     " for " + chart.path);
            }
        }
        ContentStats::Song song{path, audio.Seconds(), 60e6 / design.MicrosPerQuarter(), peakDb, rmsDb};
        const std::string hardChart = ResourceNames::Chart(design, LevelsDifficulty::HARD);
        for (const ContentStats::Chart& chart : stats.charts) {
            if (chart.path != hardChart || chart.report.notes.empty()) continue;
            CheckMix(audio, chart.report, padSamples, song);
            if (song.overKneeShare > MAX_OVER_KNEE_SHARE) {
                violations.push_back(
                    path + " with " + hardChart +
                    Format(": %.3f %% of the samples pass the limiter's knee, at most %.1f %% expected",
                           100.0 * song.overKneeShare, 100.0 * MAX_OVER_KNEE_SHARE));
            }
        }
        stats.songs.push_back(song);
    }
    if (loudest - quietest > MAX_RMS_SPREAD_DB) {
        violations.push_back(
            Format("songs: loudness spread %.2f dB, at most %.1f dB expected", loudest - quietest, MAX_RMS_SPREAD_DB));
    }
}

void ContentChecker::CheckMix(const AudioBuffer& song, const ChartReport& hardChart,
                              const std::vector<std::optional<DecodedAudio>>& padSamples, ContentStats::Song& stats) {
    // What the game plays with every volume at full: the song, and each note's pad sample starting
    // on the frame the note is due (a perfect player), both at unit gain.
    AudioBuffer mix = song;
    for (const ChartReport::DueNote& note : hardChart.notes) {
        const std::optional<DecodedAudio>& sample = padSamples[static_cast<std::size_t>(note.pad)];
        if (!sample) continue;
        const AudioBuffer& hit = sample->buffer;
        const auto start = static_cast<std::size_t>(std::llround(note.due * mix.sampleRate));
        for (std::size_t i = 0; i < hit.Frames() && start + i < mix.Frames(); ++i) {
            for (int c = 0; c < mix.channels; ++c) mix.At(start + i, c) += hit.At(i, std::min(c, hit.channels - 1));
        }
    }
    std::size_t over = 0;
    for (float sample : mix.samples) over += std::fabs(sample) > LIMITER_KNEE;
    stats.overKnee = over;
    stats.overKneeShare =
        mix.samples.empty() ? 0.0 : static_cast<double>(over) / static_cast<double>(mix.samples.size());
    stats.mixPeakDb = Mastering::ToDb(mix.Peak());
}

void ContentChecker::CheckSamples(const std::string& dir, std::vector<std::string>& violations) {
    for (const char* name : ResourceNames::PadSamples()) {
        const std::string path = ResourceNames::Sound(name, ".mp3");
        const std::optional<DecodedAudio> audio = Load(dir, path, violations);
        if (!audio) continue;
        const double peakDb = Mastering::ToDb(audio->buffer.Peak());
        // MP3 encoding moves the peak a little either way.
        if (std::fabs(peakDb - DrumSampler::PEAK_DB) > 1.5)
            violations.push_back(path +
                                 Format(": peak %.2f dBFS, not normalised to %.1f", peakDb, DrumSampler::PEAK_DB));
        // A scheduled sample must sound on its first frame: no silence may lead it.
        const std::size_t onset = Onset(audio->buffer);
        if (onset > 2)
            violations.push_back(
                path + Format(": starts sounding at frame %.0f, not on its first", static_cast<double>(onset)));
    }
}

void ContentChecker::CheckEffects(const std::string& dir, std::vector<std::string>& violations) {
    std::vector<std::string> paths;
    for (const char* name : ResourceNames::NativeEffects()) paths.push_back(ResourceNames::Sound(name, ".mp3"));
    for (const char* name : ResourceNames::ClipEffects()) paths.push_back(ResourceNames::Sound(name, ".ogg"));
    for (const std::string& path : paths) {
        const std::optional<DecodedAudio> audio = Load(dir, path, violations);
        if (!audio) continue;
        const double peakDb = Mastering::ToDb(audio->buffer.Peak());
        if (peakDb > -0.1) violations.push_back(path + Format(": peak %.2f dBFS, clipping", peakDb));
        if (peakDb < -20.0) violations.push_back(path + Format(": peak %.2f dBFS, nearly silent", peakDb));
        if (path.find(ResourceNames::MENU_MUSIC) == std::string::npos) continue;
        // The loop's seam: the step from the last frame to the first must look like any other step.
        const AudioBuffer& loop = audio->buffer;
        std::vector<float> steps;
        for (std::size_t i = 1; i < loop.Frames(); ++i) steps.push_back(std::fabs(loop.At(i, 0) - loop.At(i - 1, 0)));
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000),
                         steps.end());
        const float typical = steps[steps.size() * 999 / 1000];
        for (int c = 0; c < loop.channels; ++c) {
            const float seam = std::fabs(loop.At(0, c) - loop.At(loop.Frames() - 1, c));
            if (seam > std::max(typical * 1.5f, 0.01f)) {
                violations.push_back(path +
                                     Format(": the loop jumps by %.4f at its seam (typical step %.4f)", seam, typical));
                break;
            }
        }
    }
}

}  // namespace assetgen
