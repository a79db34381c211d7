// Replay files: written and read back whole, kept to the last fifty, and refused with a reason
// when damaged, never half read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "src/practice/replay_file.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplayFileTest, ReadsBackWhatItWrote) {
    ReplayFile replay;
    replay.level = 3;
    replay.stage = 4;
    replay.hard = true;
    replay.seed = 42;
    replay.inputs.push_back({-0.25, 0, true, "touch", std::nullopt});
    replay.inputs.push_back({12.345678901234567, 5, true, "kit", 12.3401});
    std::string error;
    const auto back = ReplayFile::FromText(replay.ToText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->stage, 4);
    EXPECT_TRUE(back->hard);
    EXPECT_EQ(back->seed, 42u);
    ASSERT_EQ(back->inputs.size(), 2u);
    EXPECT_EQ(back->inputs[0].time, -0.25);
    EXPECT_FALSE(back->inputs[0].at);
    EXPECT_EQ(back->inputs[1].time, 12.345678901234567) << "times come back to the bit";
    EXPECT_EQ(back->inputs[1].device, "kit");
    EXPECT_EQ(back->inputs[1].at, 12.3401);
}

TEST(ReplayFileTest, DamagedFilesAreRefusedWithTheReason) {
    const std::string header = "drumfall-replay 1\nstage 1 2 normal career 7\n";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "not a replay file"},
        {"drumfall-replay 3\n", "replay version 3 is not known"},
        {"drumfall-replay 1\nstage 7 2 normal career 7\n", "the replay's stage line is damaged"},
        {"drumfall-replay 1\nstage 1 2 easy career 7\n", "the replay's stage line is damaged"},
        {header + "press 1.0 6 touch\n", "line 3 of the replay is damaged"},
        {header + "press 1.0 1 touch\npress nan 1 touch\n", "line 4 of the replay is damaged"},
        {header + "press 1.0 1 ../x\n", "line 3 of the replay is damaged"},
        {header + "tap 1.0 1 touch\n", "line 3 of the replay is damaged"},
        {header + "press 1.0 1 kit 2.0 extra\n", "line 3 of the replay is damaged"},
        {header + "press 2.0 1 touch\npress 1.5 2 touch\n", "line 4 of the replay is out of time order"},
        {header + "press -1.5 1 touch\n", "line 3 of the replay is damaged"},
        {"drumfall-replay 1\nstage 1 2 normal career -7\n", "the replay's stage line is damaged"},
        {"drumfall-replay 1\nstage 1 2 normal career 9223372036854775808\n", "the replay's stage line is damaged"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayFile::FromText(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A file written now carries a checksum of everything above it: one changed digit anywhere, or a
// file cut short, is refused instead of playing other inputs.
TEST(ReplayFileTest, AChangedOrCutFileFailsItsChecksum) {
    ReplayFile replay;
    replay.recorded = 1'800'000'000;
    for (int k = 0; k < 40; ++k) replay.inputs.push_back({1.0 + k * 0.25, k % 6, true, "touch", std::nullopt});
    const std::string text = replay.ToText();
    std::string error;
    ASSERT_TRUE(ReplayFile::FromText(text, error)) << error;
    std::string changed = text;
    const size_t digit = changed.find("6.25");
    ASSERT_NE(digit, std::string::npos);
    changed[digit] = '7';
    const std::string cut = text.substr(0, text.size() / 2);
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {changed, "the replay is damaged (its checksum does not match)"},
        {cut, "the replay is cut short (it has no checksum line)"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ReplayFile::FromText(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ReplayFileTest, OnlyTheLastFiftyAreKept) {
    const fs::path dir = fs::temp_directory_path() / ("drumfall-replays-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ReplayFile replay;
    replay.inputs.push_back({1.0, 1, true, "touch", std::nullopt});
    for (int k = 0; k < 55; ++k) {
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "2026%04d", k);
        ASSERT_TRUE(replay.WriteInto(dir, stamp));
    }
    ASSERT_TRUE(replay.WriteInto(dir, "20260054"));  // the same name again gets a number
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir / ReplayFile::FOLDER)) {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 50);
    EXPECT_FALSE(fs::exists(dir / ReplayFile::FOLDER / "20260005.replay"));
    EXPECT_TRUE(fs::exists(dir / ReplayFile::FOLDER / "20260054-2.replay"));
    std::string error;
    EXPECT_TRUE(ReplayFile::Read(dir / ReplayFile::FOLDER / "20260054.replay", error)) << error;
    fs::remove_all(dir);
}

// The files kept are the newest by the moment written inside them, and only the game's own files
// are ever removed: here the clock went back (the new name sorts first) and the player keeps
// files of their own beside the game's.
TEST(ReplayFileTest, PruningGoesByTheRecordedMomentAndSparesThePlayersFiles) {
    const fs::path dir = fs::temp_directory_path() / ("drumfall-replays-moment-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path folder = dir / ReplayFile::FOLDER;
    ReplayFile replay;
    replay.inputs.push_back({1.0, 1, true, "touch", std::nullopt});
    for (int k = 0; k < 10; ++k) {
        fs::create_directories(folder);
        std::ofstream(folder / ("my_best_" + std::to_string(k) + ".replay")) << replay.ToText();
    }
    for (int k = 0; k < 50; ++k) {
        replay.recorded = 1'800'000'000 + k;
        ASSERT_TRUE(replay.WriteInto(dir, "20270601-1200" + std::to_string(10 + k)));
    }
    replay.recorded = 1'800'001'000;
    const auto newest = replay.WriteInto(dir, "20260101-000000");
    ASSERT_TRUE(newest);
    EXPECT_TRUE(fs::exists(*newest)) << "the attempt just recorded is kept";
    EXPECT_FALSE(fs::exists(folder / "20270601-120010.replay")) << "the earliest recorded goes";
    EXPECT_TRUE(fs::exists(folder / "20270601-120011.replay"));
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(fs::exists(folder / ("my_best_" + std::to_string(k) + ".replay"))) << k;
    std::string error;
    const auto back = ReplayFile::Read(*newest, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->recorded, 1'800'001'000);
    fs::remove_all(dir);
}

}  // namespace
