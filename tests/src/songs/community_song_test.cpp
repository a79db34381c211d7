// Community song folders read in place: notes.mid with PART DRUMS (pro-drum tom markers, second
// kick, a tempo change), notes.chart (cymbal flags, five lanes), song.ini, a folder without a drum
// part, and a read-only songs folder that the library never writes into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "src/songs/chart_file_importer.h"
#include "src/songs/part_drums_importer.h"
#include "src/songs/song_cache.h"
#include "src/songs/song_importer.h"
#include "src/songs/song_ini.h"
#include "src/songs/song_library.h"
#include "tests/support/community_song.h"
#include "tests/support/ogg_file.h"
#include "tests/support/wav_file.h"

namespace fs = std::filesystem;

namespace {

using namespace community_song;

class CommunitySongTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("drumfall-community-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "songs");
        fs::create_directories(root / "data");
    }
    void TearDown() override {
        SongLibrary::SetGeneratedChartsFolder({});
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        for (auto& entry : fs::recursive_directory_iterator(root)) {
            std::error_code ec;
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root);
    }
    fs::path Song(const std::string& name) {
        const fs::path folder = root / "songs" / name;
        fs::create_directories(folder);
        return folder;
    }
    fs::path root;
};

std::map<int, int> PadCounts(const std::vector<ChartHit>& hits) {
    std::map<int, int> counts;
    for (const ChartHit& hit : hits) ++counts[hit.pad];
    return counts;
}

}  // namespace

TEST(SongIniTest, FieldsAreReadWhateverTheirCaseAndJunkIsIgnored) {
    const SongIni ini = SongIni::Parse(
        "\xEF\xBB\xBF[Other]\r\nname = Not This\r\n[Song]\r\nNAME = Real Name\r\nartist=  The Band \r\n"
        "album = First\nGenre = rock\nyear = 1999\ncharter = Someone\nsong_length = 185000\n"
        "preview_start_time = 42000\ndelay = -120\npro_drums = True\ndiff_drums = 4\nfive_lane_drums = false\n"
        "; comment\nno equals sign\nsong_length2 = x\n");
    EXPECT_EQ(ini.name, "Real Name");
    EXPECT_EQ(ini.artist, "The Band");
    EXPECT_EQ(ini.album, "First");
    EXPECT_EQ(ini.genre, "rock");
    EXPECT_EQ(ini.year, "1999");
    EXPECT_EQ(ini.charter, "Someone");
    EXPECT_EQ(ini.songLengthMs, 185000);
    EXPECT_EQ(ini.previewStartMs, 42000);
    EXPECT_EQ(ini.delayMs, -120);
    EXPECT_EQ(ini.proDrums, true);
    EXPECT_EQ(ini.diffDrums, 4);
    EXPECT_EQ(ini.fiveLaneDrums, false);

    const SongIni odd = SongIni::Parse("[song]\nsong_length = soon\npro_drums = maybe\ndiff_drums = 1e9\n");
    EXPECT_FALSE(odd.songLengthMs);
    EXPECT_FALSE(odd.proDrums);
    EXPECT_FALSE(odd.diffDrums);
}

TEST(SongIniTest, SongIniComesBeforeSongXmlAndTheFolderName) {
    const fs::path folder = fs::temp_directory_path() / ("drumfall-ini-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string warning;
    EXPECT_EQ(SongInfo::Read(folder, warning).title, folder.filename().string());
    std::ofstream(folder / "song.xml") << "<Song><Title>Xml Title</Title><Artist>Xml Artist</Artist></Song>";
    std::ofstream(folder / "song.ini") << "[song]\nname = Ini Title\ndelay = 250\npreview_start_time = 5000\n";
    const SongInfo info = SongInfo::Read(folder, warning);
    EXPECT_EQ(info.title, "Ini Title");
    EXPECT_EQ(info.artist, "Xml Artist");  // song.ini gave none
    EXPECT_EQ(info.offsetMs, 250);
    EXPECT_DOUBLE_EQ(info.previewSeconds, 5.0);
    fs::remove_all(folder);
}

TEST(PartDrumsImporterTest, LanesLandOnTheirPadsAtTheirTempoMapTimes) {
    std::string error;
    const auto parts = PartDrumsImporter::Import(PartDrumsMidi(), {}, error);
    ASSERT_TRUE(parts) << error;
    const auto& expert = parts->hits[0];
    struct Case {
        const char* name;
        std::uint64_t tick;
        int pad;
    };
    const Case cases[] = {
        {"kick", 0, KICK},
        {"red: snare", PPQ, SNARE},
        {"yellow cymbal: hi-hat", PPQ / 2, HIHAT},
        {"green cymbal: crash", 16 * PPQ, CRASH},
        {"blue under a tom marker: tom", 28 * PPQ, TOM},
        {"blue past the marker's end: the computer pad (ride)", 30 * PPQ, COMPUTER},
        {"second kick pedal after the tempo change", CHANGE_TICK + PPQ / 2, KICK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double due = SecondsOf(c.tick);
        const bool found = std::any_of(expert.begin(), expert.end(), [&](const ChartHit& hit) {
            return hit.pad == c.pad && std::abs(hit.time - due) < 1e-6;
        });
        EXPECT_TRUE(found) << "no pad " << c.pad << " at " << due << " s";
    }
    // The Hard part is read apart from Expert, and its keys never leak into it.
    EXPECT_EQ(parts->hits[1].size(), 400u);
    EXPECT_EQ(parts->Names(), "expert hard");
    // The second pedal notes are the weaker side of any clash.
    EXPECT_TRUE(std::any_of(expert.begin(), expert.end(),
                            [](const ChartHit& h) { return h.velocity == DrumLanes::DOUBLE_KICK_VELOCITY; }));

    // A chart that says it is not pro drums has no cymbals.
    PartDrumsImporter::Options plain;
    plain.proDrums = false;
    const auto toms = PartDrumsImporter::Import(PartDrumsMidi(), plain, error);
    ASSERT_TRUE(toms);
    const auto counts = PadCounts(toms->hits[0]);
    EXPECT_EQ(counts.count(HIHAT) + counts.count(CRASH) + counts.count(COMPUTER), 0u);
    EXPECT_GT(counts.at(TOM), 0);
    // A MIDI file without the drum part gives empty parts, not an error.
    const auto guitar = PartDrumsImporter::Import(PartDrumsMidi(false), {}, error);
    ASSERT_TRUE(guitar);
    EXPECT_EQ(guitar->Names(), "");
}

TEST(ChartFileImporterTest, CymbalFlagsFiveLanesAndTempoChanges) {
    std::string error;
    const auto parts = ChartFileImporter::Import(ChartText(), {}, error);
    ASSERT_TRUE(parts) << error;
    const auto& expert = parts->hits[0];
    auto padAt = [&](int tick, std::set<int> pads) {
        const double due = tick <= 6144 ? tick / 192.0 * 0.5 : 6144 / 192.0 * 0.5 + (tick - 6144) / 192.0 * 0.4;
        return std::any_of(expert.begin(), expert.end(), [&](const ChartHit& hit) {
            return pads.count(hit.pad) && std::abs(hit.time - due) < 1e-6;
        });
    };
    EXPECT_TRUE(padAt(0, {HIHAT}));           // beat 0: yellow with its cymbal flag
    EXPECT_TRUE(padAt(192, {COMPUTER}));      // beat 1: blue cymbal, the ride
    EXPECT_TRUE(padAt(2 * 192, {CRASH}));     // beat 2: green cymbal
    EXPECT_TRUE(padAt(3 * 192, {TOM}));       // beat 3: yellow without a flag is a tom
    EXPECT_TRUE(padAt(96, {KICK}));           // lane 32, the second pedal
    EXPECT_TRUE(padAt(6144 + 192, {SNARE}));  // after the tempo change
    EXPECT_EQ(parts->Names(), "expert");

    const auto five = ChartFileImporter::Import(ChartText(true), {}, error);
    ASSERT_TRUE(five);
    const auto counts = PadCounts(five->hits[0]);
    EXPECT_GT(counts.at(HIHAT), 0);  // yellow
    EXPECT_GT(counts.at(CRASH), 0);  // orange
    EXPECT_GT(counts.at(TOM), 0);    // blue and green
    EXPECT_EQ(counts.count(COMPUTER), 0u);

    EXPECT_FALSE(ChartFileImporter::Import("just text", {}, error));
    EXPECT_FALSE(ChartFileImporter::Import("[Song]\n{\nResolution = 0\n}\n", {}, error));
}

TEST_F(CommunitySongTest, ReadOnlyLibraryIsListedPlayedAndNeverWritten) {
    const fs::path mid = Song("Band - Mid Song");
    WriteBytes(mid / "notes.mid", PartDrumsMidi());
    WriteOgg(mid / "song.ogg", 3);
    WriteOgg(mid / "drums.ogg", 3);
    WriteOgg(mid / "guitar.ogg", 3);
    std::ofstream(mid / "song.ini") << "[song]\nname = Mid Song\nartist = Band\nalbum = LP\ncharter = C\n"
                                       "song_length = 200000\npro_drums = True\ndiff_drums = 3\n";
    const fs::path chart = Song("pack/Chart Song");  // one level deeper, as packs are kept
    std::ofstream(chart / "notes.chart") << ChartText();
    WriteOgg(chart / "song.ogg", 3);
    const fs::path broken = Song("Broken");
    std::ofstream(broken / "notes.chart") << "[Song]\n{\nResolution = 192\n}\n[ExpertDrums]\n{\n0 = N 0 0\n}\n";
    WriteOgg(broken / "song.ogg", 3);

    // Everything below the songs folder is read-only, as on a shared or mounted library.
    std::map<fs::path, fs::file_time_type> before;
    for (auto& entry : fs::recursive_directory_iterator(root / "songs")) before[entry.path()] = entry.last_write_time();
    for (auto& [path, time] : before) fs::permissions(path, fs::perms::owner_write | fs::perms::group_write |
                                                               fs::perms::others_write, fs::perm_options::remove);
    fs::permissions(root / "songs", fs::perms::owner_write, fs::perm_options::remove);

    const fs::path cache = SongCache::FileFor(root / "data", root / "songs");
    SongLibrary::SetGeneratedChartsFolder(root / "data" / "charts");
    const SongLibrary library = SongLibrary::Scan(root / "songs", cache);
    ASSERT_EQ(library.songs.size(), 2u);
    ASSERT_EQ(library.skipped.size(), 1u);
    EXPECT_EQ(library.skipped[0].folder.filename(), "Broken");
    EXPECT_NE(library.skipped[0].reason.find("notes.chart"), std::string::npos) << library.skipped[0].reason;

    const CustomSong& midSong = library.songs[1];
    EXPECT_EQ(midSong.info.title, "Mid Song");
    EXPECT_EQ(midSong.info.album, "LP");
    EXPECT_EQ(midSong.info.charter, "C");
    EXPECT_DOUBLE_EQ(midSong.info.lengthSeconds, 200.0);
    EXPECT_EQ(midSong.info.diffDrums, 3);
    EXPECT_EQ(midSong.format, SongFormat::PartDrums);
    EXPECT_EQ(midSong.difficulties, "expert hard");
    EXPECT_EQ(midSong.audioFile, "song.ogg");
    EXPECT_EQ(midSong.DrumStems(), std::vector<std::string>{"drums.ogg"});
    EXPECT_EQ(midSong.BackingStems(), (std::vector<std::string>{"guitar.ogg", "song.ogg"}));
    EXPECT_EQ(library.songs[0].info.title, "Chart Song");
    EXPECT_EQ(library.songs[0].format, SongFormat::ChartFile);

    std::string error;
    const auto charts = SongLibrary::LoadCharts(midSong, error);
    ASSERT_TRUE(charts) << error;
    EXPECT_EQ(charts->hard.Check(LevelsDifficulty::HARD), "");
    EXPECT_EQ(charts->normal.Check(LevelsDifficulty::NORMAL), "");
    EXPECT_EQ(PadCounts(charts->hard.hits).size(), 6u);  // every pad of the kit is played
    // NORMAL is the chart's own Hard part (kick and snare only), cut at HARD's stage markers.
    const auto normalPads = PadCounts(charts->normal.hits);
    EXPECT_EQ(normalPads.size(), 2u);
    EXPECT_EQ(charts->normal.markers, charts->hard.markers);

    // Nothing was written into the songs folder; the cache went to the data folder.
    std::map<fs::path, fs::file_time_type> after;
    for (auto& entry : fs::recursive_directory_iterator(root / "songs")) after[entry.path()] = entry.last_write_time();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fs::exists(cache));

    // A second scan takes the cached entries; a changed file is read again.
    const SongLibrary cached = SongLibrary::Scan(root / "songs", cache);
    ASSERT_EQ(cached.songs.size(), 2u);
    EXPECT_EQ(cached.songs[1].info.album, "LP");
    EXPECT_EQ(cached.songs[1].difficulties, "expert hard");
    fs::permissions(mid, fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(mid / "song.ini", fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(mid / "song.ini") << "[song]\nname = Renamed\n";
    fs::last_write_time(mid / "song.ini", fs::last_write_time(mid / "song.ini") + std::chrono::seconds(5));
    const SongLibrary changed = SongLibrary::Scan(root / "songs", cache);
    ASSERT_EQ(changed.songs.size(), 2u);
    EXPECT_EQ(changed.songs[1].info.title, "Renamed");
}

// A guitar game's folder: its notes.mid has no drum part, its audio comes as stems. The drums are
// charted from the drum stem, once, into the data folder.
TEST_F(CommunitySongTest, AFolderWithoutADrumPartIsChartedFromItsDrumStemIntoTheDataFolder) {
    const fs::path folder = Song("Guitar Song");
    WriteBytes(folder / "notes.mid", PartDrumsMidi(false));
    std::ofstream(folder / "song.ini") << "[song]\nname = Guitar Song\n";
    // A kick on every beat and a snare between, at 120 bpm, for a minute and a half.
    std::vector<int16_t> drums(48000 * 90, 0);
    for (size_t beat = 2; beat < 178; ++beat) {
        const size_t at = beat * 24000;
        const double hz = beat % 2 ? 1800.0 : 90.0;
        for (size_t k = 0; k < 2400; ++k)
            drums[at + k] = static_cast<int16_t>(20000 * std::sin(2 * M_PI * hz * k / 48000) * std::exp(-double(k) / 400));
    }
    WriteMonoWav(folder / "drums.wav", drums);
    WriteMonoWav(folder / "song.wav", std::vector<int16_t>(48000 * 90, 0));
    const auto before = fs::last_write_time(folder);

    SongLibrary::SetGeneratedChartsFolder(root / "data" / "charts");
    const SongLibrary::Examined examined = SongLibrary::Examine(folder);
    ASSERT_TRUE(examined.song) << examined.reason;
    EXPECT_EQ(examined.song->format, SongFormat::Automatic);
    EXPECT_EQ(examined.song->DrumStems(), std::vector<std::string>{"drums.wav"});
    std::string error;
    const auto charts = SongLibrary::LoadCharts(*examined.song, error);
    ASSERT_TRUE(charts) << error;
    EXPECT_GT(charts->hard.hits.size(), 50u);
    EXPECT_EQ(charts->hard.Check(LevelsDifficulty::HARD), "");
    // Kept in the data folder, never beside the song; the next load reads it back unchanged.
    std::vector<fs::path> kept;
    for (auto& entry : fs::directory_iterator(root / "data" / "charts")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::last_write_time(folder), before);
    EXPECT_FALSE(fs::exists(folder / "drums.mid"));
    const auto again = SongLibrary::LoadCharts(*examined.song, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->hard.hits.size(), charts->hard.hits.size());
}

TEST_F(CommunitySongTest, ImportingACommunityFolderSaysToPlayItInPlace) {
    const fs::path folder = Song("Charted");
    std::ofstream(folder / "notes.chart") << ChartText();
    WriteOgg(folder / "song.ogg", 3);
    const SongImporter::Result result = SongImporter::Import(folder, root / "data" / "songs");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("play it where it is"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(root / "data" / "songs" / "Charted"));
}
