// VenueTest: GarageTest with the four other venues registered under their own scene names (in
// place of the garage fixture's stand-ins), so a test can open any of the five levels for real.
#pragma once

#include <filesystem>
#include <string>

#include "src/scenes/level2_club_scene.h"
#include "src/scenes/level3_party_scene.h"
#include "src/scenes/level4_techno_scene.h"
#include "src/scenes/level5_ibiza_scene.h"
#include "tests/src/stages/garage_fixture.h"

class VenueTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        Level3PartyScene::Register();
        Level2ClubScene::Register();
        Level4TechnoScene::Register();
        Level5IbizaScene::Register();
    }

    // The generated charts and songs of every level.
    static bool AllContentBuilt() {
        for (int level = 1; level <= Constants::GameModel::LEVEL_COUNT; ++level) {
            const std::string song(Constants::SongNames::OfLevel(level));
            const std::string audio = DRUMFALL_BINARY_DIR "/resources/Audio/";
            if (!std::filesystem::exists(audio + "Lvl" + std::to_string(level) + "_" + song + ".mid")) return false;
        }
        return ContentBuilt();
    }

    // The object of the level controller, below which the venue's props hang.
    static std::string ControllerOf(int level) {
        static const char* const names[] = {
            "", "Level1Controller", "Level3Controller", "Level2Controller", "Level4Controller", "Level5Controller"};
        return names[level];
    }
};
