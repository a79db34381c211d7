#include "src/songs/drum_stem.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>

#include "src/songs/song_importer.h"
#include "src/songs/song_info.h"
#include "src/songs/song_library.h"
#include "src/songs/stem_mix.h"
#include "engine/audio/audio_clip.h"
#include "tests/support/drum_song_maker.h"

namespace fs = std::filesystem;

namespace {

void WriteMonoOgg(const fs::path& file, const std::vector<float>& samples, int rate, const char* title = nullptr) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    if (title) sf_set_string(out, SF_STR_TITLE, title);
    for (std::size_t at = 0; at < samples.size(); at += 4096) {
        sf_write_float(out, samples.data() + at, static_cast<sf_count_t>(std::min<std::size_t>(4096, samples.size() - at)));
    }
    sf_close(out);
}

}  // namespace

TEST(DrumStemTest, StemNames) {
    struct Case {
        const char* name;
        bool stem;
    } cases[] = {{"drums.ogg", true}, {"Drums_1.OGG", true}, {"drums.opus", true}, {"drums_2.Opus", true}, {"drums_kick.flac", true}, {"drums.mid", false},
                 {"mydrums.ogg", false}, {"drumsolo.ogg", false}, {"song.ogg", false}};
    for (const Case& c : cases) EXPECT_EQ(DrumStem::IsStem(c.name), c.stem) << c.name;
}

// A folder with the mix (a held tone, which by itself gives no chart) and the drums alone as
// drums.ogg: the chart comes from the stem, the mix stays the song, and its tag names it.
TEST(DrumStemTest, TheDrumStemIsChartedAndTheMixIsTheSong) {
    const fs::path root = fs::temp_directory_path() / ("drumfall-stem-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "in");
    drumsongs::SongWriter drums(7);
    drums.Tempo(0, 120);
    for (int beat = 0; beat < 64; ++beat) {
        drums.Drum(beat, beat % 2 ? 38 : 36, 105);
        drums.Drum(beat + 0.5, 42, 80);
    }
    std::string error;
    const drumsongs::RenderedSong stem = drums.Render("stem", 64, drumsongs::SOUNDFONT, 44100, error);
    ASSERT_EQ(error, "");
    std::vector<float> tone(stem.audio.samples.size());
    for (std::size_t k = 0; k < tone.size(); ++k) tone[k] = 0.2f * static_cast<float>(std::sin(k * 0.05));
    WriteMonoOgg(root / "in" / "song.ogg", tone, 44100, "Night Drive");
    WriteMonoOgg(root / "in" / "drums.ogg", stem.audio.samples, 44100);

    ASSERT_EQ(SongLibrary::FindAudio(root / "in"), root / "in" / "song.ogg");
    ASSERT_EQ(DrumStem::Find(root / "in").size(), 1u);
    std::vector<std::string> lines;
    const auto result = SongImporter::Import(root / "in", root / "songs", [&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.charted);
    EXPECT_GE(result.hardNotes, 60u);  // of 128 played, less the lead-ins the stages keep clear
    EXPECT_TRUE(fs::exists(result.folder / "song.ogg"));
    std::string warning;
    EXPECT_EQ(SongInfo::Read(result.folder, warning).title, "Night Drive");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("drum stem") != std::string::npos; }), lines.end());
    fs::remove_all(root);
}

// Opus drum stems beside an OGG mix: recognised as the drums by the library, decoded for the
// charter and given to the stem player, as OGG ones are.
TEST(DrumStemTest, OpusDrumStemsAreChartedAndPlayedAsTheDrums) {
    const fs::path folder = fs::temp_directory_path() / ("drumfall-opus-stem-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<float> tone(48000 * 3);
    for (std::size_t k = 0; k < tone.size(); ++k) tone[k] = 0.2f * static_cast<float>(std::sin(k * 0.05));
    WriteMonoOgg(folder / "song.ogg", tone, 48000);
    for (const char* name : {"drums.opus", "Drums_2.OPUS"}) {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
        SNDFILE* out = sf_open((folder / name).c_str(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
        for (std::size_t at = 0; at < tone.size(); at += 4800) sf_write_float(out, tone.data() + at, 4800);
        sf_close(out);
    }
    const SongLibrary::Examined examined = SongLibrary::Examine(folder);
    ASSERT_TRUE(examined.song) << examined.reason;
    EXPECT_EQ(examined.song->audioFile, "song.ogg");
    EXPECT_EQ(examined.song->DrumStems(), (std::vector<std::string>{"Drums_2.OPUS", "drums.opus"}));
    EXPECT_EQ(examined.song->BackingStems(), std::vector<std::string>{"song.ogg"});
    std::string warning;
    const std::optional<MonoAudio> charted = DrumStem::Mix(DrumStem::Find(folder), 64u << 20, warning);
    ASSERT_TRUE(charted) << warning;
    EXPECT_EQ(warning, "");
    EXPECT_EQ(charted->sampleRate, 48000);
    EXPECT_NEAR(static_cast<double>(charted->samples.size()), 48000.0 * 3, 48000 * 0.1);
    const StemMix mix = StemMix::Load(*examined.song);
    ASSERT_NE(mix.backing, nullptr);
    ASSERT_NE(mix.drums, nullptr) << "the stem player has the drums to dip on a miss";
    EXPECT_NEAR(mix.drums->length(), 3.0, 0.1);
    fs::remove_all(folder);
}
