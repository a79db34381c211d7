#include "src/songs/auto_charter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/clip_decoder.h"
#include "engine/midi/midi_file.h"
#include "engine/midi/midi_sequence.h"
#include "src/songs/drum_midi_importer.h"
#include "tests/support/chart_score.h"
#include "tests/support/drum_song_maker.h"

namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

MonoAudio Load(const std::string& resource) {
    std::string error;
    auto audio = AutoCharter::DecodeMono(ReadBytes(std::filesystem::path(DRUMFALL_BINARY_DIR) / "resources" / resource),
                                         error);
    EXPECT_TRUE(audio) << resource << ": " << error;
    return audio ? *audio : MonoAudio{};
}

// Distance from `time` to the nearest of `found` (sorted).
double Nearest(const std::vector<double>& found, double time) {
    auto it = std::lower_bound(found.begin(), found.end(), time);
    double best = 1e9;
    if (it != found.end()) best = *it - time;
    if (it != found.begin()) best = std::min(best, time - *std::prev(it));
    return best;
}

}  // namespace

TEST(AutoCharterTest, ClickTrackClicksAreFoundWithinFiveMilliseconds) {
    MonoAudio audio;
    audio.sampleRate = 48000;
    audio.samples.assign(48000 * 20, 0.0f);
    std::vector<double> clicks;
    for (double t = 1.0; t < 19.0; t += 0.5) {  // 120 bpm
        clicks.push_back(t);
        const auto at = static_cast<size_t>(std::llround(t * 48000));
        for (int k = 0; k < 480; ++k) {
            audio.samples[at + static_cast<size_t>(k)] += static_cast<float>(0.8 * std::sin(2 * M_PI * 1500.0 * k / 48000) * std::exp(-k / 80.0));
        }
    }
    const auto onsets = AutoCharter::FindOnsets(audio);
    std::vector<double> found;
    for (const auto& o : onsets) found.push_back(o.time);
    EXPECT_EQ(found.size(), clicks.size());
    for (double click : clicks) EXPECT_LT(Nearest(found, click), 0.005) << click;
    double bpm = 0;
    AutoCharter::FindBeats(audio, bpm);
    EXPECT_NEAR(bpm, 120.0, 2.0) << bpm;
}

TEST(AutoCharterTest, SilenceGetsNoNotes) {
    MonoAudio audio;
    audio.samples.assign(48000 * 10, 0.0f);
    for (size_t k = 0; k < audio.samples.size(); ++k) audio.samples[k] = 1e-5f * static_cast<float>((k * 7919) % 13) / 13;
    EXPECT_TRUE(AutoCharter::FindOnsets(audio).empty());
    EXPECT_TRUE(AutoCharter::Chart(audio).chart.hits.empty());
}

// The game's own songs with their drums played in: the HARD chart's kick and snare notes must
// be found, and nothing may be charted where the mix is silent.
TEST(AutoCharterTest, TheGamesOwnSongsGiveBackTheirKicksAndSnares) {
    const char* songs[] = {"NeonTerror", "Ellectro", "Thunderrr", "ExtreemRiff", "LaserBlazer"};
    for (int level = 1; level <= 5; ++level) {
        const std::string song = songs[level - 1];
        MonoAudio mix = Load("Audio/Music/Lvl" + std::to_string(level) + "_" + song + "Track.ogg");
        const MonoAudio kick = Load("Resources/Sounds/Kick.mp3");
        const MonoAudio snare = Load("Resources/Sounds/SnareDrum.mp3");
        ASSERT_EQ(mix.sampleRate, kick.sampleRate);
        engine::midi::MidiError error;
        const auto chart = engine::midi::MidiSequence::Read(
            ReadBytes(std::filesystem::path(DRUMFALL_BINARY_DIR) / "resources" / "Audio" /
                      ("Lvl" + std::to_string(level) + "_" + song + ".mid")),
            mix.sampleRate, error);
        ASSERT_TRUE(chart) << error.ToString();
        std::vector<double> due;
        for (const auto& e : chart->Events()) {
            if (!e.event.IsNoteOn() || (e.event.data1 != 36 && e.event.data1 != 37)) continue;
            const double time = chart->Seconds(e.sampleTime) + 1.5;
            const MonoAudio& sample = e.event.data1 == 36 ? kick : snare;
            const auto at = static_cast<size_t>(std::llround(time * mix.sampleRate));
            for (size_t k = 0; k < sample.samples.size() && at + k < mix.samples.size(); ++k)
                mix.samples[at + k] += sample.samples[k];
            due.push_back(time);
        }
        const AutoCharter::Result result = AutoCharter::Chart(mix);
        std::vector<double> found;
        for (const auto& o : AutoCharter::FindOnsets(mix)) found.push_back(o.time);
        size_t hit = 0;
        for (double time : due) hit += Nearest(found, time) < 0.030;
        // The garage song's distorted chords start with most of its kicks, and about a quarter of
        // those kicks are merged into the chord's onset; every other song gives back four in five.
        const size_t percent = level == 1 ? 75 : 80;
        EXPECT_GE(hit * 100, due.size() * percent) << song << ": " << hit << " of " << due.size();
        // Where the mix is silent (below -60 dB over 50 ms) no note is charted.
        for (const ChartHit& note : result.chart.hits) {
            const auto at = static_cast<size_t>(note.time * mix.sampleRate);
            float peak = 0;
            for (size_t k = at; k < std::min(mix.samples.size(), at + mix.sampleRate / 20); ++k)
                peak = std::max(peak, std::abs(mix.samples[k]));
            EXPECT_GT(peak, 0.001f) << song << " note at " << note.time;
        }
        EXPECT_EQ(result.chart.Check(LevelsDifficulty::HARD), "") << song;
    }
}

TEST(AutoCharterTest, TheWrittenChartReadsBackAsTheSameHits) {
    SongChart chart;
    for (int k = 0; k < 200; ++k) chart.hits.push_back({k % 3, 3.0 + k * 0.3, 90, false});
    for (int b = 0; b < 40; ++b) chart.bars.push_back(2.7 + b * 1.2);
    std::vector<double> beats;
    for (int b = 0; b < 160; ++b) beats.push_back(2.7 + b * 0.3);
    const auto bytes = AutoCharter::ToGeneralMidi(chart, beats);
    std::string error;
    const auto back = DrumMidiImporter::Import(bytes, 0.0, error);
    ASSERT_TRUE(back) << error;
    // Hits near the stage cuts make way; every one that stays is where it was written.
    for (const ChartHit& hit : back->hits) {
        const auto k = static_cast<size_t>(std::llround((hit.time - 3.0) / 0.3));
        EXPECT_NEAR(hit.time, chart.hits[k].time, 0.001);
        EXPECT_EQ(hit.pad, chart.hits[k].pad);
    }
}

// A song that starts with a pickup: its first bar line comes three beats in. The written file leads
// in at the song's own beat, in a short first bar, and its bars meet the song's from then on.
TEST(AutoCharterTest, APickupBeforeTheFirstBarKeepsTheSongsBeat) {
    SongChart chart;
    std::vector<double> beats;
    for (int b = 0; b < 64; ++b) beats.push_back(0.5 + b * 0.5);  // 120 bpm, from the song's second beat
    for (int b = 2; b < 64; b += 4) chart.bars.push_back(beats[static_cast<size_t>(b)]);
    for (int k = 6; k < 64; ++k) chart.hits.push_back({k % 2, beats[static_cast<size_t>(k)], 100, false});
    const auto bytes = AutoCharter::ToGeneralMidi(chart, beats);
    engine::midi::MidiError error;
    const auto file = engine::midi::MidiFile::Parse(bytes, error);
    ASSERT_TRUE(file) << error.ToString();
    std::uint32_t lead = 0;
    for (const auto& e : file->tracks[0]) if (e.IsTempo() && e.tick == 0) lead = e.MicrosPerQuarter();
    EXPECT_NEAR(lead, 500000, 5000);  // three quarters of half a second, not four of 0.375 s
    std::string importError;
    const auto back = DrumMidiImporter::Import(bytes, 0.0, importError);
    ASSERT_TRUE(back) << importError;
    ASSERT_GE(back->bars.size(), 3u);
    EXPECT_NEAR(back->bars[0], 0.0, 1e-6);
    for (size_t k = 1; k < 6; ++k) EXPECT_NEAR(back->bars[k], chart.bars[k - 1], 0.002) << k;
}

// Songs written and rendered here with their drum parts as the answer (see drum_song_maker.h).
namespace {

const drumsongs::RenderedSong& Rendered(const std::string& name) {
    static const std::vector<drumsongs::RenderedSong> songs = [] {
        std::string error;
        std::vector<drumsongs::RenderedSong> made;
        for (auto make : {drumsongs::HalfTime, drumsongs::Shuffle, drumsongs::GhostFunk, drumsongs::NoDrums,
                          drumsongs::MarchNoCymbals}) {
            made.push_back(make(12, drumsongs::SOUNDFONT, 44100, error));
        }
        made.push_back(drumsongs::RockTempoChange(24, drumsongs::SOUNDFONT, 44100, error));
        EXPECT_EQ(error, "");
        return made;
    }();
    for (const auto& song : songs) {
        if (song.name == name) return song;
    }
    static const drumsongs::RenderedSong none;
    ADD_FAILURE() << "no rendered song " << name;
    return none;
}

}  // namespace

// The answer's beats must be where the synthesiser played the song: a busy song's sequence rounds
// every gap between its many notes down to whole samples, so its notes run ahead of the written
// tempo, and the beats are timed the same way. The drums played on a beat stay on it to the end.
TEST(AutoCharterTest, ARenderedSongsBeatsAreWhereItsDrumsWerePlayed) {
    using namespace drumsongs;
    std::string error;
    const RenderedSong song = TrainBeat(16, SOUNDFONT, 44100, error);
    ASSERT_EQ(error, "");
    std::vector<double> offsets;
    for (const PlayedHit& hit : song.hits) {
        if (hit.time < song.beats.back() - 8.0) continue;
        const auto it = std::lower_bound(song.beats.begin(), song.beats.end(), hit.time - 0.04);
        if (it != song.beats.end() && std::abs(*it - hit.time) < 0.04) offsets.push_back(hit.time - *it);
    }
    ASSERT_GE(offsets.size(), 20u);
    std::nth_element(offsets.begin(), offsets.begin() + static_cast<long>(offsets.size() / 2), offsets.end());
    EXPECT_LT(std::abs(offsets[offsets.size() / 2]), 0.003);
}

TEST(AutoCharterTest, RenderedSongsAreChartedOnTheirDrums) {
    using namespace drumsongs;
    struct Case {
        const char* song;
        double recall;  // what the density rules leave room for
    } cases[] = {{"halftime", 0.65}, {"shuffle", 0.5}, {"ghostfunk", 0.5}, {"rock-tempo-change", 0.5}};
    for (const Case& c : cases) {
        const RenderedSong& song = Rendered(c.song);
        const AutoCharter::Result result = AutoCharter::Chart(song.audio);
        const Match onsets = MatchOnsets(result.chart, song);
        EXPECT_GE(onsets.Precision(), 0.9) << c.song;
        EXPECT_GE(onsets.Recall(), c.recall) << c.song;
        EXPECT_LE(std::abs(onsets.MedianError()), 0.005) << c.song;
        EXPECT_GE(MatchDrum(result.chart, song, KICK).F(), 0.7) << c.song;
        EXPECT_GE(MatchDrum(result.chart, song, SNARE).F(), 0.4) << c.song;
        EXPECT_GE(MatchDrum(result.chart, song, HIHAT).F(), 0.55) << c.song;
        EXPECT_EQ(result.chart.Check(LevelsDifficulty::HARD), "") << c.song;
    }
}

// The tempo steps from 112 to 128 half way: the beat follows it, the bars stay on the song's bars,
// and the written file's tempo map gives the same bars back.
TEST(AutoCharterTest, ATempoChangeKeepsTheBarsOnTheSong) {
    using namespace drumsongs;
    const RenderedSong& song = Rendered("rock-tempo-change");
    const AutoCharter::Result result = AutoCharter::Chart(song.audio);
    const GridScore grid = ScoreGrid(result.beats, result.chart.bars, song);
    EXPECT_NEAR(grid.tempoRatio, 1.0, 0.02);
    EXPECT_LE(grid.drift, 0.020);
    for (double bar : result.chart.bars) {
        if (bar > song.bars.back()) break;
        const auto it = std::lower_bound(song.bars.begin(), song.bars.end(), bar - 0.03);
        ASSERT_NE(it, song.bars.end());
        EXPECT_NEAR(*it, bar, 0.03) << "bar at " << bar;
    }
    std::string error;
    const auto back = DrumMidiImporter::Import(AutoCharter::ToGeneralMidi(result.chart, result.beats), 0.0, error);
    ASSERT_TRUE(back) << error;
    ASSERT_FALSE(back->bars.empty());
    for (double bar : back->bars) {
        if (bar < result.chart.bars.front() - 0.002) continue;  // the lead-in from the song's start
        if (bar > result.chart.bars.back()) break;
        const auto it = std::lower_bound(result.chart.bars.begin(), result.chart.bars.end(), bar - 0.002);
        ASSERT_NE(it, result.chart.bars.end());
        EXPECT_NEAR(*it, bar, 0.002);
    }
}

// The shuffle's kick is as loud on three as on one and it has no crash: the bars start where its
// chords and bass change, on one.
TEST(AutoCharterTest, AKickOnOneAndThreeStillStartsTheBarsOnOne) {
    using namespace drumsongs;
    const RenderedSong& song = Rendered("shuffle");
    const AutoCharter::Result result = AutoCharter::Chart(song.audio);
    EXPECT_GE(ScoreGrid(result.beats, result.chart.bars, song).barsOnBars, 0.9);
}

// Snare wires sound a little like a hi-hat: a march with snares and no cymbals keeps its snares
// and gets no hats.
TEST(AutoCharterTest, SnareWiresAreNotChartedAsHats) {
    using namespace drumsongs;
    const RenderedSong& song = Rendered("march-no-cymbals");
    const AutoCharter::Result result = AutoCharter::Chart(song.audio);
    EXPECT_EQ(MatchDrum(result.chart, song, HIHAT).found, 0u);
    EXPECT_GE(MatchDrum(result.chart, song, SNARE).F(), 0.6);
}

// The one-drop's soft swung hats, with a low note under them, look much like a snare in the bands,
// but they have no wires to buzz on after the stroke: they are not charted as snares.
TEST(AutoCharterTest, SoftHatsWithoutWiresAreNoSnares) {
    using namespace drumsongs;
    std::string error;
    const RenderedSong song = OneDrop(12, SOUNDFONT, 44100, error);
    ASSERT_EQ(error, "");
    SongChart heard;
    heard.hits = AutoCharter::Chart(song.audio).heard;
    EXPECT_GE(MatchDrum(heard, song, SNARE).Precision(), 0.8);
}

// The swing's soft kick on every beat: on 2 and 4 the hi-hat pedal's chick is struck with it and
// outweighs it in the shapes, but the kick's thump still rises, so those kicks are heard too.
TEST(AutoCharterTest, AFeatheredKickUnderTheHatPedalIsHeard) {
    using namespace drumsongs;
    std::string error;
    const RenderedSong song = Swing(12, SOUNDFONT, 44100, error);
    ASSERT_EQ(error, "");
    SongChart heard;
    heard.hits = AutoCharter::Chart(song.audio).heard;
    const auto kicks = MatchDrum(heard, song, KICK);
    EXPECT_GE(kicks.Recall(), 0.85);
    EXPECT_GE(kicks.Precision(), 0.9);
}

// The one-drop's guitar stabs off the beat, rendered with the other soundfont, rise in the mid bands
// with no wires' air, much like a tom: they must not be charted as one.
TEST(AutoCharterTest, ChordStabsAreNoToms) {
    using namespace drumsongs;
    std::string error;
    const RenderedSong song = OneDrop(12, "/usr/share/sounds/sf2/FluidR3_GM.sf2", 44100, error);
    ASSERT_EQ(error, "");
    const AutoCharter::Result result = AutoCharter::Chart(song.audio);
    EXPECT_GE(MatchOnsets(result.chart, song).Precision(), 0.9);
}

// Rendered with the other soundfont, the march's chords and rolls give so many tonal onsets that
// its plainly noisy hits are a small share of them; it still has a drum part.
TEST(AutoCharterTest, AMarchAmongManyChordOnsetsIsStillCharted) {
    using namespace drumsongs;
    std::string error;
    const RenderedSong song = MarchNoCymbals(12, "/usr/share/sounds/sf2/FluidR3_GM.sf2", 44100, error);
    ASSERT_EQ(error, "");
    const AutoCharter::Result result = AutoCharter::Chart(song.audio);
    EXPECT_GE(MatchDrum(result.chart, song, KICK).F(), 0.6);
}

// The ballad's piano plays an arpeggio note with nearly every hat, and its strings and tune ring
// under the rest, so few of its hits look plainly noisy: it still has a drum part to chart.
TEST(AutoCharterTest, DrumsUnderAPianoOnEveryBeatAreCharted) {
    using namespace drumsongs;
    std::string error;
    const RenderedSong song = Ballad(12, SOUNDFONT, 44100, error);
    ASSERT_EQ(error, "");
    const Match onsets = MatchOnsets(AutoCharter::Chart(song.audio).chart, song);
    EXPECT_GE(onsets.Recall(), 0.6);
    EXPECT_GE(onsets.Precision(), 0.8);
}

TEST(AutoCharterTest, ASongWithoutDrumsGetsNoNotes) {
    const AutoCharter::Result result = AutoCharter::Chart(Rendered("no-drums").audio);
    EXPECT_TRUE(result.chart.hits.empty()) << result.chart.hits.size() << " notes";
}

// The tracker can lock onto twice, half or two thirds of the song's beat: the one-drop's swung hats
// and off-beat chords make it count eighths, the swing's ride, louder on two and four, makes it
// count half notes on the other soundfont, and the ska's off-beat guitar makes it count three
// eighths, slipping by an eighth now and then. The drums bring the grid back to the song's beat all
// through, and the one-drop's bars onto its bars (its kick falls on three, with nothing on one).
TEST(AutoCharterTest, TheGridKeepsTheSongsBeatNotTwiceOrHalfIt) {
    using namespace drumsongs;
    struct Case {
        RenderedSong (*make)(int, const std::string&, int, std::string&);
        int bars;
        const char* font;
        double barsOnBars;
    } cases[] = {{OneDrop, 12, SOUNDFONT, 0.9}, {Swing, 12, "/usr/share/sounds/sf2/FluidR3_GM.sf2", 0.0}, {Ska, 24, SOUNDFONT, 0.0}};
    for (const Case& c : cases) {
        std::string error;
        const RenderedSong song = c.make(c.bars, c.font, 44100, error);
        ASSERT_EQ(error, "");
        const AutoCharter::Result result = AutoCharter::Chart(song.audio);
        const GridScore grid = ScoreGrid(result.beats, result.chart.bars, song);
        EXPECT_NEAR(grid.tempoRatio, 1.0, 0.02) << song.name;
        EXPECT_NEAR(result.bpm, 60.0 / (song.beats[1] - song.beats[0]), 2.0) << song.name;
        EXPECT_LE(grid.drift, 0.020) << song.name;
        EXPECT_GE(grid.barsOnBars, c.barsOnBars) << song.name;
    }
}

// Sounds the mid drum's shape takes in that are no snare, before the density rules thin them out:
// the swing's soft kick struck with the ride (the kick's thump gives it away, also on the acoustic
// kits, where that kick is often too soft to be heard as one and the ride keeps the air ringing;
// there about half of them are still heard with the kick, hence the lower bound), and on a kit
// whose hats ring on in the room, closed hats whose air dies away no slower than the song's other
// hats.
TEST(AutoCharterTest, WhatTheMidDrumShapeTakesInIsNoSnare) {
    using namespace drumsongs;
    const std::string redZeppelin = "/usr/share/sounds/sf2/FluidR3_GM.sf2,/usr/share/sounds/sf2/Red_Zeppelin_4_LV2.sf2";
    const std::string blackPearl = "/usr/share/sounds/sf2/FluidR3_GM.sf2,/usr/share/sounds/sf2/Black_Pearl_4_LV2.sf2";
    struct Case {
        RenderedSong (*make)(int, const std::string&, int, std::string&);
        std::string font;
        double precision;
    } cases[] = {{Swing, SOUNDFONT, 0.8}, {Swing, blackPearl, 0.45}, {Swing, redZeppelin, 0.45}, {HalfTime, redZeppelin, 0.8}};
    for (const Case& c : cases) {
        std::string error;
        const RenderedSong song = c.make(12, c.font, 44100, error);
        ASSERT_EQ(error, "");
        SongChart heard;
        heard.hits = AutoCharter::Chart(song.audio).heard;
        const auto snares = MatchDrum(heard, song, SNARE);
        EXPECT_GE(snares.Precision(), c.precision) << song.name << " on " << c.font;
        EXPECT_GE(snares.Recall(), 0.4) << song.name << " on " << c.font;
    }
}

// The one-drop's cross-stick always sounds with the kick, so the song's own kick shape learns its
// click; the click that a kick's own beater does not account for is still heard as the stick.
TEST(AutoCharterTest, ACrossStickStruckWithTheKickIsHeard) {
    using namespace drumsongs;
    for (const char* font : {SOUNDFONT, "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        std::string error;
        const RenderedSong song = OneDrop(12, font, 44100, error);
        ASSERT_EQ(error, "");
        SongChart heard;
        heard.hits = AutoCharter::Chart(song.audio).heard;
        const auto snares = MatchDrum(heard, song, SNARE);
        EXPECT_GE(snares.Recall(), 0.8) << font;
        EXPECT_GE(snares.Precision(), 0.6) << font;
    }
}

// A bass note whose low end holds its pitch, struck with nothing but a hat, is no kick: the funk's
// slap bass and the one-drop's bass play between their kicks. A kick struck with a bass note stays
// one: the swing's soft kick under every note of its walking bass, and the train beat's kick on a
// bass note and a strummed chord, which make its onset tonal, but whose thump dies without a pitch.
// The ska's walking bass plays under every backbeat snare: the note's low end there is no kick.
TEST(AutoCharterTest, ABassNoteAloneIsNoKick) {
    using namespace drumsongs;
    std::string error;
    const RenderedSong oneDrop = OneDrop(12, SOUNDFONT, 44100, error);
    const RenderedSong swing = Swing(12, "/usr/share/sounds/sf2/FluidR3_GM.sf2", 44100, error);
    const RenderedSong trainBeat =
        TrainBeat(16, "/usr/share/sounds/sf2/FluidR3_GM.sf2,/usr/share/sounds/sf2/Black_Pearl_4_LV2.sf2", 44100, error);
    const RenderedSong ska = Ska(16, SOUNDFONT, 44100, error);
    ASSERT_EQ(error, "");
    struct Case {
        const RenderedSong& song;
        double precision, recall;  // of the kicks heard, before the density rules
    } cases[] = {{Rendered("ghostfunk"), 0.9, 0.9}, {oneDrop, 0.9, 0.9}, {swing, 0.95, 0.6}, {trainBeat, 0.8, 0.8}, {ska, 0.46, 0.85}};
    for (const Case& c : cases) {
        SongChart heard;
        heard.hits = AutoCharter::Chart(c.song.audio).heard;
        const auto kicks = MatchDrum(heard, c.song, KICK);
        EXPECT_GE(kicks.Precision(), c.precision) << c.song.name;
        EXPECT_GE(kicks.Recall(), c.recall) << c.song.name;
    }
}

// Hats beside louder sounds. A hat struck with a chord or a note makes the onset look tonal, since
// the note's partials fill its middle, but its noise above the notes still tells it: the ballad's
// hats come with the piano's arpeggio over the strings. A soft hat between louder hits hardly moves
// the full-band onset strength while the highs rise clearly: the rock song's off-beat hats sit
// between the bass's eighths under a distorted guitar, and the one-drop's hats come with its bass
// and guitar or just after the organ's stab.
TEST(AutoCharterTest, HatsBesideLouderSoundsAreHeard) {
    using namespace drumsongs;
    const std::string font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    std::string error;
    const RenderedSong oneDrop = OneDrop(12, font, 44100, error);
    const RenderedSong ballad = Ballad(16, SOUNDFONT, 44100, error);
    const RenderedSong rock = RockTempoChange(16, font, 44100, error);
    ASSERT_EQ(error, "");
    struct Case {
        const RenderedSong& song;
        double precision, recall;  // of the hats heard, before the density rules
    } cases[] = {{oneDrop, 0.9, 0.87}, {ballad, 0.7, 0.8}, {rock, 0.65, 0.69}};
    for (const Case& c : cases) {
        SongChart heard;
        heard.hits = AutoCharter::Chart(c.song.audio).heard;
        const auto hats = MatchDrum(heard, c.song, HIHAT);
        EXPECT_GE(hats.Precision(), c.precision) << c.song.name;
        EXPECT_GE(hats.Recall(), c.recall) << c.song.name;
    }
}

// A crash on a section's first beat sounds with the kick, which takes most of the onset, and in a
// song busy with cymbals it must not be lost among the ride's strokes; a march with no cymbals
// gets no crash.
TEST(AutoCharterTest, CrashesOnTheSectionsStartsAreCharted) {
    using namespace drumsongs;
    struct Case {
        RenderedSong (*make)(int, const std::string&, int, std::string&);
        int bars;
        const char* font;
        double recall;
    } cases[] = {{RockTempoChange, 12, "/usr/share/sounds/sf2/FluidR3_GM.sf2", 0.6},
                 {Ska, 16, SOUNDFONT, 0.6},
                 {MarchNoCymbals, 8, SOUNDFONT, 1.0}};
    for (const Case& c : cases) {
        std::string error;
        const RenderedSong song = c.make(c.bars, c.font, 44100, error);
        ASSERT_EQ(error, "");
        const Match crashes = MatchDrum(AutoCharter::Chart(song.audio).chart, song, CRASH);
        EXPECT_GE(crashes.Recall(), c.recall) << song.name << ": " << crashes.matched << " of " << crashes.truth;
        EXPECT_GE(crashes.Precision(), 0.6) << song.name << ": " << crashes.found << " charted";
    }
}

// The train beat's steady soft snare strokes between the accents under fingerpicked guitar and
// fiddle: darker than the accents, so that on some kits the shape a tom would take carries them,
// they are heard by the wires that ring on after them. Many of them still come out tonal, hence
// the low bounds.
TEST(AutoCharterTest, SoftStrokesDarkerThanTheAccentsAreHeard) {
    using namespace drumsongs;
    struct Case {
        std::string font;
        double recall;  // of the snares heard, before the density rules
    } cases[] = {{SOUNDFONT, 0.4}, {"/usr/share/sounds/sf2/FluidR3_GM.sf2", 0.3}};
    for (const Case& c : cases) {
        std::string error;
        const RenderedSong song = TrainBeat(16, c.font, 44100, error);
        ASSERT_EQ(error, "");
        SongChart heard;
        heard.hits = AutoCharter::Chart(song.audio).heard;
        const auto snares = MatchDrum(heard, song, SNARE);
        EXPECT_GE(snares.Precision(), 0.9) << song.name << " on " << c.font;
        EXPECT_GE(snares.Recall(), c.recall) << song.name << " on " << c.font;
    }
}

// Kicks on one and three, a little louder on one, over chords that change about as much on three:
// the bossa's bass moves from root to fifth there, and the train beat's picking alternates the
// same way. The drums' lean keeps the bars on one where the harmony only leans a little the
// other way.
TEST(AutoCharterTest, ASlightHarmonyChangeDoesNotOverruleTheKicksOnOne) {
    using namespace drumsongs;
    struct Case {
        RenderedSong (*make)(int, const std::string&, int, std::string&);
        std::string font;
    } cases[] = {{Bossa, "/usr/share/sounds/sf2/FluidR3_GM.sf2,/usr/share/sounds/sf2/Black_Pearl_4_LV2.sf2"},
                 {TrainBeat, "/usr/share/sounds/sf2/FluidR3_GM.sf2"}};
    for (const Case& c : cases) {
        std::string error;
        const RenderedSong song = c.make(12, c.font, 44100, error);
        ASSERT_EQ(error, "");
        const AutoCharter::Result result = AutoCharter::Chart(song.audio);
        EXPECT_GE(ScoreGrid(result.beats, result.chart.bars, song).barsOnBars, 0.9) << song.name << " on " << c.font;
    }
}

// A swing's ride rings on under its pings, but the drum shapes hear few of its strokes as cymbals
// (the skip notes sound with the bass and the hat pedal), so counting them does not tell the song
// keeps time on a ride; its steady wash high in the air does, and the strokes go to the hi-hat pad.
// The rock beat's hats and crashes leave no such floor, and its cymbals stay off the hi-hat.
TEST(AutoCharterTest, ARideKnownByItsWashIsChartedOnTheHiHat) {
    using namespace drumsongs;
    const std::string blackPearl = "/usr/share/sounds/sf2/FluidR3_GM.sf2,/usr/share/sounds/sf2/Black_Pearl_4_LV2.sf2";
    struct Case {
        RenderedSong (*make)(int, const std::string&, int, std::string&);
        double hatRecall, hatPrecision;  // of the hi-hat pad before the density rules
    } cases[] = {{Swing, 0.8, 0.9}, {RockTempoChange, 0.8, 0.75}};
    for (const Case& c : cases) {
        std::string error;
        const RenderedSong song = c.make(16, blackPearl, 44100, error);
        ASSERT_EQ(error, "");
        SongChart heard;
        heard.hits = AutoCharter::Chart(song.audio).heard;
        const Match hats = MatchDrum(heard, song, HIHAT);
        EXPECT_GE(hats.Recall(), c.hatRecall) << song.name << ": " << hats.matched << " of " << hats.truth;
        EXPECT_GE(hats.Precision(), c.hatPrecision) << song.name << ": " << hats.found << " charted";
    }
}
