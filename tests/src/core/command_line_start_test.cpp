// Starting a stage from the command line: the options, and whole headless runs of the program
// read back through their events log.
#include "src/scenes/command_line_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/run_status.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "src/core/constants.h"
#include "src/scenes/scene_registry.h"
#include "tests/src/core/game_test.h"

namespace {

std::optional<CommandLineStart::Request> ParseArgs(const std::vector<std::string>& args, std::string& error) {
    engine::Options options;
    options.DefineEngineOptions();
    engine::AudioSystem::DefineOptions(options);
    CommandLineStart::DefineOptions(options);
    std::string parseError;
    EXPECT_TRUE(options.Parse(args, parseError)) << parseError;
    return CommandLineStart::Parse(options, error);
}

}  // namespace

TEST(CommandLineStartOptions, ValidRequests) {
    std::string error;
    auto request = ParseArgs({"--level", "2", "--stage", "3", "--difficulty", "hard", "--mode", "demo"}, error);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->level, 2);
    EXPECT_EQ(request->stage, 3);
    EXPECT_EQ(request->difficulty, LevelsDifficulty::HARD);
    EXPECT_EQ(request->mode, GameModes::Demo);

    request = ParseArgs({"--level=5"}, error);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->stage, 1);
    EXPECT_EQ(request->difficulty, LevelsDifficulty::NORMAL);
    EXPECT_EQ(request->mode, GameModes::Career);

    EXPECT_FALSE(ParseArgs({}, error)) << "no --level, no stage start";
    EXPECT_TRUE(error.empty());
}

TEST(CommandLineStartOptions, WrongValuesAreRefusedWithTheReason) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--level", "0"}, "--level 0: expected a whole number from 1 to 5"},
        {{"--level", "six"}, "--level six: expected a whole number from 1 to 5"},
        {{"--level", "4294967297"}, "--level 4294967297: expected a whole number from 1 to 5"},
        {{"--level", "1", "--stage", "6"}, "--stage 6: expected a whole number from 1 to 5"},
        {{"--level", "1", "--difficulty", "easy"}, "--difficulty easy: expected normal or hard"},
        {{"--level", "1", "--mode", "arcade"}, "--mode arcade: expected career, demo or freeplay"},
    };
    for (const auto& [args, message] : cases) {
        engine::Options options;
        options.DefineEngineOptions();
        engine::AudioSystem::DefineOptions(options);
        CommandLineStart::DefineOptions(options);
        std::string error;
        EXPECT_FALSE(options.Parse(args, error)) << message;
        EXPECT_EQ(error, message);
    }
}

class CommandLineStartFailure : public GameTest {};

TEST_F(CommandLineStartFailure, ALevelWithoutAStageChooserFailsTheRun) {
    // A level scene that cannot start stages (built without its chooser).
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::Register(std::string(Constants::ScenesNames::OfLevel(1)), 2,
                                   [](engine::Scene&) { engine::Camera::Create(); });
    engine::Options options;
    options.DefineEngineOptions();
    engine::AudioSystem::DefineOptions(options);
    CommandLineStart::DefineOptions(options);
    std::string error;
    ASSERT_TRUE(options.Parse({"--level", "1"}, error)) << error;
    CommandLineStart::Begin(options);
    driver.Step(5);
    EXPECT_TRUE(engine::RunStatus::failed());
    EXPECT_EQ(engine::RunStatus::firstFailure(), "no stage started: the level has no stage chooser to start it");
    engine::SceneManager::ClearRegistry();
    SceneRegistry::RegisterAll(engine::Options{});  // the game's own scenes for the tests after this one
}

// --- whole runs of the program ---------------------------------------------------------------

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> events;
};

const std::filesystem::path BINARY_DIR = DRUMFALL_BINARY_DIR;

bool ContentBuilt() {
    return std::filesystem::exists(BINARY_DIR / "resources/Audio/E_Lvl2_Ellectro.mid") &&
           std::filesystem::exists(BINARY_DIR / "drumfall");
}

GameRun RunGame(const std::string& args) {
    // Each test its own folder: ctest runs these in parallel, and the process id keeps two test
    // runs on one machine (two build folders) out of each other's saves and event files.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("drumfall-cli-test-" + std::string(test->name()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto events = dir / "events.jsonl";
    std::filesystem::remove(events);
    const std::string command = (BINARY_DIR / "drumfall").string() + " --headless --seed 1 --data-dir " + dir.string() +
                                " --events " + events.string() + " " + args + " 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    run.exitCode = pclose(pipe);
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) run.events.push_back(line);
    in.close();
    std::filesystem::remove_all(dir);
    return run;
}

std::string Field(const std::string& line, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(line, match, std::regex("\"" + name + "\":(\"?)([^,}\"]*)"))) return "";
    return match[2];
}

std::vector<std::string> Of(const GameRun& run, const std::string& event) {
    std::vector<std::string> lines;
    for (const auto& line : run.events) {
        if (Field(line, "event") == event) lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(CommandLineStartRun, ADemoOfLevel2Stage3StartsTheSongAt136993AndPlaysToTheEnd) {
    if (!ContentBuilt()) GTEST_SKIP() << "needs the drumfall program and the generated content";
    const GameRun run = RunGame("--level 2 --stage 3 --difficulty normal --mode demo");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto songStarts = Of(run, "songStart");
    ASSERT_EQ(songStarts.size(), 1u);
    EXPECT_NEAR(std::stod(Field(songStarts[0], "position")), 136.993, 1e-4);

    // The releases of the pre-roll come out one per frame, from the frame of the start on.
    const auto releases = Of(run, "release");
    ASSERT_GT(releases.size(), 10u);
    const long firstFrame = std::stol(Field(releases[0], "frame"));
    for (size_t k = 1; k < releases.size(); ++k) {
        const long frame = std::stol(Field(releases[k], "frame"));
        EXPECT_GT(frame, std::stol(Field(releases[k - 1], "frame"))) << "one release per frame";
        if (std::stod(Field(releases[k], "start")) - 0.3 > 135.993) break;
        EXPECT_EQ(frame, firstFrame + static_cast<long>(k)) << "overdue release " << k;
    }
    EXPECT_EQ(Of(run, "leave").size(), releases.size());
    EXPECT_EQ(Of(run, "finish").size(), 1u);
    EXPECT_TRUE(Of(run, "gameOver").empty());
    EXPECT_NE(run.output.find("drumfall: level 2 stage 3 normal demo: ended finish"), std::string::npos) << run.output;
}

TEST(CommandLineStartRun, ACareerStageNobodyPlaysIsLostAtTheFifthMiss) {
    if (!ContentBuilt()) GTEST_SKIP() << "needs the drumfall program and the generated content";
    const GameRun run = RunGame("--level 1 --stage 1 --difficulty hard --mode career");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int misses = 0;
    for (const auto& line : Of(run, "leave")) misses += Field(line, "hit") == "false";
    EXPECT_EQ(misses, 5);
    EXPECT_EQ(Of(run, "gameOver").size(), 1u);
    EXPECT_TRUE(Of(run, "finish").empty());
    EXPECT_NE(run.output.find("ended gameOver"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("misses 5"), std::string::npos) << run.output;
}
