// The program's exit status for what it was asked on its command line: 2 for a value it refuses
// (before anything runs), 1 for a run that could not do what was asked, 0 for one that did.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/support/program_run.h"

namespace fs = std::filesystem;

TEST(CommandLineExitTest, EachRequestEndsWithItsStatus) {
    if (!ProgramRun::ProgramBuilt()) GTEST_SKIP() << "needs the drumfall program";
    const fs::path dir = fs::temp_directory_path() / ("drumfall-exit-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "a-folder");
    const std::string folder = (dir / "a-folder").string();
    const std::string notMidi = (dir / "notes.txt").string();
    std::ofstream(notMidi) << "not a MIDI file\n";
    const std::string damagedReplay = (dir / "damaged.replay").string();
    std::ofstream(damagedReplay) << "drumfall-replay 1\nstage 9 1 normal career 0\npress 1 1 touch\n";
    struct Case {
        std::string args;
        int status;
        std::string says;  // a piece of what the program prints
    };
    const std::vector<Case> cases = {
        {"--seconds nan", 2, "--seconds nan: expected a number"},
        {"--seconds -1", 2, "--seconds -1: expected"},
        {"--seconds 1e400", 2, "expected a number"},
        {"--frames abc", 2, "--frames abc: expected a whole number"},
        {"--frames 12abc", 2, "expected a whole number"},
        {"--level 0", 2, "--level 0: expected a whole number from 1 to 5"},
        {"--level 4294967297", 2, "--level 4294967297: expected"},
        {"--level 1 --mode x", 2, "--mode x: expected career, demo or freeplay"},
        {"--level 1 --stage 6", 2, "--stage 6: expected"},
        {"--level 1 --difficulty easy", 2, "--difficulty easy: expected normal or hard"},
        {"--level 1 --autoplay sometimes", 2, "--autoplay sometimes: expected perfect, good or idle"},
        {"--song \"\"", 2, "expected the name of a song"},
        {"--song nothing-here", 1, "no song 'nothing-here'"},
        {"--song x --mode freeplay", 1, "--song: plays in career or demo mode"},
        {"--ads=maybe", 2, "--ads maybe: expected ready, loading or off"},
        {"--audio-buffer 7", 2, "--audio-buffer 7: expected"},
        {"--screenshot /no/such/folder/x.png", 2, "a file in a folder that exists"},
        {"--record /no/such/folder/x.wav", 2, "a file in a folder that exists"},
        {"--events /no/such/folder/e.jsonl", 2, "a file in a folder that exists"},
        {"--resources /no/such/folder", 2, "--resources /no/such/folder: expected a folder that exists"},
        {"--scene Nowhere", 2, "--scene Nowhere: expected one of SplashScreen, MainMenuScene"},
        // Which stage, of what: alone they name nothing, and are refused rather than ignored.
        {"--stage 3", 2, "--stage: says which stage to start, with --level L or --song NAME"},
        {"--difficulty hard --frames 3", 2, "--difficulty: says which stage"},
        // Free play from the command line plays the level's song through, then the run ends.
        {"--level 1 --mode freeplay", 0, "freeplay: ended song"},
        {"--frames", 2, "needs a value"},
        {"--catalogue file:///etc/passwd", 2, "expected an http:// or https:// address"},
        {"--data-dir \"\"", 2, "expected the name of a folder"},
        {"--frames 1 --window 16384x16384", 2, "a headless frame may have at most 33177600 pixels"},
        {"--no-such-option", 2, "unknown option"},
        // Accepted, but the run cannot deliver: its output path is a folder.
        {"--frames 3 --screenshot " + folder, 1, "screenshot could not be written"},
        {"--frames 3 --record " + folder, 1, "cannot record to"},
        // A full disk: every write fails.
        {"--frames 3 --screenshot /dev/full", 1, "screenshot could not be written to /dev/full"},
        {"--level 1 --frames 120 --events /dev/full", 1, "the events log could not be written to /dev/full"},
        // Accepted as values, but what they name cannot be used: nothing the run was asked for runs.
        {"--frames 30 --replay " + damagedReplay, 1, "--replay: the replay's stage line is damaged"},
        {"--frames 30 --input-midi " + notMidi, 1, "--input-midi:"},
        {"--frames 3 --verbose", 0, "headless run: 3 frames"},
        {"--seconds 0.5 --seed 0 --verbose", 0, "headless run: 30 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = ProgramRun::Game("--headless --data-dir " + (dir / "data").string() + " " + c.args);
        EXPECT_EQ(run.exitCode, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // Said once: not again as the run's last word.
        const size_t first = run.output.find(c.says);
        if (first != std::string::npos) {
            EXPECT_EQ(run.output.find(c.says, first + 1), std::string::npos) << "said twice:\n" << run.output;
        }
    }
    fs::remove_all(dir);
}
