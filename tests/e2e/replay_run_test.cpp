// A recorded attempt played back: the program plays level 1 stage 1 headless with the scripted
// player, which leaves a replay file in the data folder; --replay of that file, without the
// scripted player, gives the same events log and the same recorded sound, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/src/chart/chart_maker.h"

namespace {

namespace fs = std::filesystem;

const fs::path BINARY_DIR = DRUMFALL_BINARY_DIR;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunGame(const std::string& args) {
    const std::string command = (BINARY_DIR / "drumfall").string() + " --headless " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(ReplayRun, AReplayOfARecordedAttemptGivesTheSameEventsAndTheSameSound) {
    if (!fs::exists(BINARY_DIR / "resources/Audio/E_Lvl1_NeonTerror.mid") || !fs::exists(BINARY_DIR / "drumfall"))
        GTEST_SKIP() << "needs the drumfall program and the generated content";
    const fs::path dir = fs::temp_directory_path() / ("drumfall-replay-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string played = dir.string() + "/played";
    ASSERT_EQ(RunGame("--seed 11 --level 1 --stage 1 --autoplay good --data-dir " + played + " --events " + played +
                  ".jsonl --record " + played + ".wav"),
              0);
    fs::path replay;
    for (const auto& entry : fs::directory_iterator(played + "/replays")) replay = entry.path();
    ASSERT_FALSE(replay.empty()) << "the attempt left no replay file";

    const std::string again = dir.string() + "/again";
    ASSERT_EQ(RunGame("--replay " + replay.string() + " --data-dir " + again + " --events " + again + ".jsonl --record " +
                  again + ".wav"),
              0);
    const std::string events = Bytes(played + ".jsonl");
    EXPECT_NE(events.find("\"kind\":\"Good\""), std::string::npos);
    EXPECT_TRUE(events == Bytes(again + ".jsonl")) << "the events logs differ";
    const std::string sound = Bytes(played + ".wav");
    EXPECT_GT(sound.size(), 1000000u);
    EXPECT_TRUE(sound == Bytes(again + ".wav")) << "the recorded sounds differ";
    EXPECT_FALSE(fs::exists(again + "/replays")) << "playing a replay back writes none";
    fs::remove_all(dir);
}

TEST(ReplayRun, AKitsStrikesComeBackAtTheirOwnMoments) {
    if (!fs::exists(BINARY_DIR / "resources/Audio/E_Lvl1_NeonTerror.mid") || !fs::exists(BINARY_DIR / "drumfall"))
        GTEST_SKIP() << "needs the drumfall program and the generated content";
    const fs::path dir = fs::temp_directory_path() / ("drumfall-replay-kit-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A drummer off the beat: snare and kick strikes through the kit input, many of them misses.
    ChartMaker strikes;
    for (double at = 2.0; at < 30.0; at += 0.43) strikes.NoteOn(at, 38).NoteOff(at + 0.05, 38);
    for (double at = 2.2; at < 30.0; at += 0.7) strikes.NoteOn(at, 36).NoteOff(at + 0.05, 36);
    const auto bytes = strikes.Bytes();
    std::ofstream(dir / "strikes.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const std::string played = dir.string() + "/played";
    ASSERT_EQ(RunGame("--seed 3 --level 1 --stage 1 --input-midi " + (dir / "strikes.mid").string() + " --data-dir " +
                      played + " --events " + played + ".jsonl --record " + played + ".wav"),
              0);
    fs::path replay;
    for (const auto& entry : fs::directory_iterator(played + "/replays")) replay = entry.path();
    ASSERT_FALSE(replay.empty());
    EXPECT_NE(Bytes(replay).find(" kit "), std::string::npos) << "the strikes are kept as the kit's";

    const std::string again = dir.string() + "/again";
    ASSERT_EQ(RunGame("--replay " + replay.string() + " --data-dir " + again + " --events " + again +
                      ".jsonl --record " + again + ".wav"),
              0);
    EXPECT_TRUE(Bytes(played + ".jsonl") == Bytes(again + ".jsonl")) << "the events logs differ";
    EXPECT_TRUE(Bytes(played + ".wav") == Bytes(again + ".wav")) << "the recorded sounds differ";
    fs::remove_all(dir);
}

TEST(ReplayRun, AnUnreadableReplayIsAnErrorAndStartsNothing) {
    if (!fs::exists(BINARY_DIR / "drumfall")) GTEST_SKIP() << "needs the drumfall program";
    const fs::path dir = fs::temp_directory_path() / ("drumfall-replay-bad-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bad.replay") << "drumfall-replay 1\nstage 1 1 normal career 0\npress x 2 touch\n";
    const std::string command = (BINARY_DIR / "drumfall").string() + " --headless --data-dir " + dir.string() +
                                " --replay " + (dir / "bad.replay").string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "nothing ran: the run failed";
    EXPECT_NE(output.find("--replay: line 3 of the replay is damaged"), std::string::npos) << output;
    EXPECT_EQ(output.find("drumfall: level"), std::string::npos) << "no stage was started";
    fs::remove_all(dir);
}

}  // namespace
