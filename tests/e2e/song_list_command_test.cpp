// --list-songs prints the library as tab-separated lines and ends; --song plays any of them,
// whatever layout its folder has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/community_song.h"
#include "tests/support/ogg_file.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

TEST(SongListCommandTest, ListsEverySongAsTabSeparatedFieldsAndPlaysOneByName) {
    if (!ProgramRun::ProgramBuilt()) GTEST_SKIP() << "needs the drumfall program";
    const fs::path dir = fs::temp_directory_path() / ("drumfall-list-songs-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path chart = dir / "songs" / "Chart Folder";
    const fs::path mid = dir / "songs" / "Mid Folder";
    fs::create_directories(chart);
    fs::create_directories(mid);
    std::ofstream(chart / "notes.chart") << community_song::ChartText();
    std::ofstream(chart / "song.ini") << "[song]\nname = Tab\tTitle\nartist = Someone\nalbum = Record\nsong_length = 163000\n";
    WriteOgg(chart / "song.ogg", 2);
    community_song::WriteBytes(mid / "notes.mid", community_song::PartDrumsMidi());
    WriteOgg(mid / "song.ogg", 2);
    const std::string where = "--songs '" + (dir / "songs").string() + "' --data-dir '" + (dir / "data").string() + "'";

    const ProgramRun list = ProgramRun::Game("--list-songs " + where);
    ASSERT_EQ(list.exitCode, 0) << list.output;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(list.output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        rows.push_back(fields);
    }
    ASSERT_EQ(rows.size(), 2u) << list.output;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Mid Folder", "", "", "2", "expert hard", "notes.mid", mid.string()}));
    // A tab inside a field cannot split it.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Tab Title", "Someone", "Record", "163", "expert", "notes.chart",
                                                 chart.string()}));

    const ProgramRun play = ProgramRun::Game("--headless --frames 5 --verbose --song 'tab title' " + where);
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_NE(play.output.find("own song: Tab Title - Someone"), std::string::npos) << play.output;
    const ProgramRun missing = ProgramRun::Game("--list-songs --songs '" + (dir / "nowhere").string() + "' --data-dir '" +
                                                (dir / "data").string() + "'");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("there is no songs folder"), std::string::npos) << missing.output;
    fs::remove_all(dir);
}
