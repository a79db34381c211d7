// The generated tree in the build folder (made by the build before the tests run) must pass the
// check, and generating again must give the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/midi/midi_sequence.h"
#include "tools/assetgen/chart_composer.h"
#include "tools/assetgen/chart_writer.h"
#include "tools/assetgen/content_checker.h"
#include "tools/assetgen/content_generator.h"
#include "tools/assetgen/resource_names.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

const std::string BUILT = std::string(DRUMFALL_BINARY_DIR) + "/resources";

std::vector<char> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratedContent, PassesTheCheck) {
    ASSERT_TRUE(fs::exists(BUILT + "/Audio")) << "the build generates " << BUILT;
    ContentStats stats;
    const std::vector<std::string> violations = ContentChecker::Check(BUILT, &stats);
    std::string all;
    for (const std::string& line : violations) all += line + "\n";
    EXPECT_TRUE(violations.empty()) << all;
    EXPECT_EQ(stats.songs.size(), 5u);
    EXPECT_EQ(stats.charts.size(), 10u);
}

TEST(GeneratedContent, TwoGenerationsAreByteIdentical) {
    // Everything but the four longest songs, which take most of the time and run the same code.
    // A folder of this process's own, as other builds may run the same test at the same time.
    const fs::path dir = fs::temp_directory_path() / ("drumfall-assetgen-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    GenerateOptions options;
    options.outDir = dir.string();
    options.songLevels = {1};
    const std::vector<std::string> errors = ContentGenerator::Generate(options);
    ASSERT_TRUE(errors.empty()) << errors.front();
    int compared = 0;
    for (const std::string& path : ResourceNames::All()) {
        if (!fs::exists(dir / path)) continue;
        EXPECT_EQ(Read((dir / path).string()), Read(BUILT + "/" + path)) << path;
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(ResourceNames::All().size()) - 4);
    fs::remove_all(dir);
}

TEST(GeneratedContent, ChartNotesAreDueOnTheSongsBeats) {
    // The writer places each tick so the game's truncating clock lands on the beat; check it does,
    // to within a quarter of a millisecond, over a whole long chart.
    const LevelDesign& design = LevelDesigns().back();
    const ComposedSong song = SongComposer(design, SongStyle::Of(design.style)).Compose();
    const ChartPlan plan = ChartComposer(design, song, LevelsDifficulty::HARD).Compose();
    engine::midi::MidiError error;
    const auto sequence = engine::midi::MidiSequence::Read(ChartWriter::Write(plan, design), 48000, error);
    ASSERT_TRUE(sequence) << error.ToString();
    std::size_t next = 0;
    for (const auto& item : sequence->Events()) {
        if (!item.event.IsNoteOn() || item.event.data1 == MARKER_KEY) continue;
        ASSERT_LT(next, plan.notes.size() + 1);
        const double beat = next < plan.notes.size() ? plan.notes[next].beat : plan.closing.beat;
        const double due = sequence->Seconds(item.sampleTime) + ChartLimits::FALL_AHEAD;
        EXPECT_NEAR(due, design.BeatSeconds(beat), 0.00025) << "note " << next;
        ++next;
    }
    EXPECT_EQ(next, plan.notes.size() + 1);
}

}  // namespace
}  // namespace assetgen
