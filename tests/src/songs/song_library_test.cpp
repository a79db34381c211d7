#include "src/songs/song_library.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"
#include "src/songs/song_importer.h"
#include "tests/support/drum_song_maker.h"
#include "tests/support/ogg_file.h"
#include "tests/support/wav_file.h"

namespace fs = std::filesystem;
using engine::midi::MidiEvent;

namespace {

class SongLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("drumfall-songs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "in");
    }
    void TearDown() override { fs::remove_all(root); }

    // A minute of drums at 120 bpm on channel 10: kick and snare on the beats, hi-hats between,
    // and a soft ghost snare before each beat.
    static std::vector<std::uint8_t> DrumMidi(bool drums = true) {
        engine::midi::MidiFile file;
        file.division = 480;
        engine::midi::MidiTrack track;
        for (int beat = 0; beat < 120; ++beat) {
            const auto tick = static_cast<std::uint64_t>(beat) * 480;
            const std::uint8_t key = beat % 2 ? 38 : 36;
            track.push_back(MidiEvent::NoteOn(tick, drums ? 9 : 0, key, 100));
            track.push_back(MidiEvent::NoteOff(tick + 100, drums ? 9 : 0, key));
            track.push_back(MidiEvent::NoteOn(tick + 240, drums ? 9 : 0, 42, 80));
            track.push_back(MidiEvent::NoteOff(tick + 300, drums ? 9 : 0, 42));
            track.push_back(MidiEvent::NoteOn(tick + 360, drums ? 9 : 0, 37, 30));  // ghost
            track.push_back(MidiEvent::NoteOff(tick + 420, drums ? 9 : 0, 37));
        }
        file.tracks.push_back(track);
        return engine::midi::MidiFileWriter::Write(file);
    }
    // A 48 kHz mono 16-bit WAV of `seconds` of silence, the samples left as a hole in the file.
    static void WriteLongSilentWav(const fs::path& file, std::uint32_t seconds) {
        WriteMonoWav(file, {});
        const std::uint32_t data = seconds * 48000u * 2u;
        {
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            const std::uint32_t riff = 36 + data;
            out.seekp(4);
            out.write(reinterpret_cast<const char*>(&riff), 4);
            out.seekp(40);
            out.write(reinterpret_cast<const char*>(&data), 4);
        }
        fs::resize_file(file, 44u + data);
    }
    static void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    fs::path root;
};

}  // namespace

TEST_F(SongLibraryTest, ImportedMidiAndOggSongIsListedWithBothCharts) {
    WriteOgg(root / "in" / "My Song.ogg", 62);
    WriteBytes(root / "in" / "drums.mid", DrumMidi());
    std::vector<std::string> lines;
    const auto result = SongImporter::Import(root / "in", root / "songs", [&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(result.charted);
    EXPECT_EQ(result.folder.filename(), "My_Song");
    EXPECT_LT(result.normalNotes, result.hardNotes);
    EXPECT_FALSE(lines.empty());

    const SongLibrary library = SongLibrary::Scan(root / "songs");
    ASSERT_EQ(library.songs.size(), 1u);
    EXPECT_TRUE(library.skipped.empty());
    EXPECT_EQ(library.songs[0].info.title, "My Song");
    std::string error;
    const auto charts = SongLibrary::LoadCharts(library.songs[0], error);
    ASSERT_TRUE(charts) << error;
    EXPECT_EQ(charts->hard.Check(LevelsDifficulty::HARD), "");
    EXPECT_EQ(charts->normal.Check(LevelsDifficulty::NORMAL), "");
    for (double marker : charts->hard.markers) EXPECT_NEAR(marker * 2, std::round(marker * 2), 1e-6);  // on beats

    // A second import of the same files finds the first instead of making a copy.
    const auto again = SongImporter::Import(root / "in", root / "songs");
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.folder.filename(), "My_Song");
    EXPECT_EQ(SongLibrary::Scan(root / "songs").songs.size(), 1u);
}

// Audio the game could not play is refused with or without a chart, before anything is copied;
// what a killed import left is neither listed nor kept by the next import.
TEST_F(SongLibraryTest, ImportsAreWholeOrNothing) {
    const fs::path songs = root / "songs";
    WriteLongSilentWav(root / "in" / "long.wav", 17 * 60);
    WriteBytes(root / "in" / "drums.mid", DrumMidi());
    const auto refused = SongImporter::Import(root / "in", songs);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("longer than 15 minutes"), std::string::npos) << refused.error;
    EXPECT_TRUE(!fs::exists(songs) || fs::is_empty(songs));

    // A work folder as an import killed halfway leaves it (its process is gone), with cut audio.
    const fs::path half = songs / (std::string(SongImporter::WORK_PREFIX) + "2147483646-cut");
    fs::create_directories(half);
    WriteBytes(half / "cut.ogg", {'O', 'g', 'g', 'S', 0});
    WriteBytes(half / "drums.mid", DrumMidi());
    const SongLibrary library = SongLibrary::Scan(songs);
    EXPECT_TRUE(library.songs.empty());
    EXPECT_TRUE(library.skipped.empty()) << library.skipped[0].folder;

    fs::remove(root / "in" / "long.wav");
    WriteOgg(root / "in" / "short.ogg", 62);
    const auto imported = SongImporter::Import(root / "in", songs);
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_FALSE(fs::exists(half));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(songs)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"short"});
}

TEST_F(SongLibraryTest, ImportRefusesAMidiFileWithoutDrumsAndLeavesNothing) {
    WriteOgg(root / "in" / "song.ogg", 62);
    WriteBytes(root / "in" / "keys.mid", DrumMidi(false));
    const auto result = SongImporter::Import(root / "in", root / "songs");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no drum notes"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(root / "songs" / "song"));
}

TEST_F(SongLibraryTest, BrokenSongsAreSkippedWithTheirReason) {
    const fs::path songs = root / "songs";
    struct Case {
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"broken-audio", "cannot be read"},
        {"cut-midi", "cannot be read"},
        {"no-audio", "no audio file"},
        {"too-long", "longer than 15 minutes"},
    };
    for (const Case& c : cases) fs::create_directories(songs / c.folder);
    fs::create_directories(songs / "no-chart");
    WriteBytes(songs / "broken-audio" / "song.ogg", {'O', 'g', 'g', 'S', 0, 1, 2, 3});
    WriteBytes(songs / "broken-audio" / "drums.mid", DrumMidi());
    WriteOgg(songs / "cut-midi" / "song.ogg", 5);
    auto cut = DrumMidi();
    cut.resize(cut.size() / 3);
    WriteBytes(songs / "cut-midi" / "drums.mid", cut);
    WriteBytes(songs / "no-audio" / "drums.mid", DrumMidi());
    WriteOgg(songs / "no-chart" / "song.ogg", 5);
    // A WAV whose header and size say 17 minutes (sparse: nothing is written but the header).
    WriteLongSilentWav(songs / "too-long" / "song.wav", 17 * 60);
    WriteBytes(songs / "too-long" / "drums.mid", DrumMidi());
    const auto before = fs::last_write_time(songs / "cut-midi" / "drums.mid");

    const SongLibrary library = SongLibrary::Scan(songs);
    // Audio without a chart is listed: it is charted automatically when played.
    ASSERT_EQ(library.songs.size(), 1u);
    EXPECT_EQ(library.songs[0].format, SongFormat::Automatic);
    ASSERT_EQ(library.skipped.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(library.skipped[k].folder.filename(), cases[k].folder);
        EXPECT_NE(library.skipped[k].reason.find(cases[k].expected), std::string::npos) << library.skipped[k].reason;
    }
    EXPECT_EQ(fs::last_write_time(songs / "cut-midi" / "drums.mid"), before);
}

// A song whose audio holds no drums (a band of piano, strings, guitar and bass) gets no chart, and
// the reason speaks of the audio: the player never gave a MIDI file.
TEST_F(SongLibraryTest, AudioWithNoDrumsSaysSo) {
    std::string error;
    const drumsongs::RenderedSong band = drumsongs::NoDrums(40, drumsongs::SOUNDFONT, 44100, error);
    ASSERT_EQ(error, "");
    std::vector<int16_t> samples;
    for (float x : band.audio.samples) samples.push_back(static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)));
    const fs::path songs = root / "songs";
    WriteMonoWav(songs / "band" / "song.wav", samples, 44100);
    const SongLibrary library = SongLibrary::Scan(songs);
    ASSERT_EQ(library.songs.size(), 1u);
    EXPECT_FALSE(SongLibrary::LoadCharts(library.songs[0], error));
    EXPECT_EQ(error, "no drums were heard in the song's audio");
}

TEST_F(SongLibraryTest, SongInfoIsReadLeniently) {
    const fs::path folder = root / "Some Folder";
    fs::create_directories(folder);
    std::string warning;
    EXPECT_EQ(SongInfo::Read(folder, warning).title, "Some Folder");
    std::ofstream(folder / "song.xml") << "<Whatever><Title>Real</Title><OffsetMs>nan</OffsetMs><Extra/></Whatever>";
    SongInfo info = SongInfo::Read(folder, warning);
    EXPECT_EQ(info.title, "Real");
    EXPECT_EQ(info.offsetMs, 0);
    std::ofstream(folder / "song.xml") << "<Song><Title>";
    info = SongInfo::Read(folder, warning);
    EXPECT_EQ(info.title, "Some Folder");
    EXPECT_NE(warning, "");
}
