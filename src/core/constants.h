// Constants: the fixed rules and tables of the game, all read-only. Values that differ between NORMAL
// and HARD are getters of the difficulty they are given; each also has a form without one, which
// looks the difficulty being played up on every call instead of caching it, so a read can never
// hand out the other difficulty's number.
#pragma once

#include <array>
#include <string_view>

#include "src/core/levels_difficulty.h"

class Constants {
public:
    class GameModel {
    public:
        static constexpr int LEVEL_COUNT = 5;
        static constexpr int STAGE_COUNT = 5;
        static constexpr int NORMAL_MISSES_LIMIT = 5;
        static constexpr int HARD_MISSES_LIMIT = 5;
        static constexpr float HIT_TEXT_POSITION = 1.0f;
        static constexpr float COMBO_OBJECT_POSITION = 2.5f;
        static constexpr float TARGET_NOTE_DIFFERENCE = 0.5f;
        static constexpr int SMALL_BONUS_MISSES = 3;
        static constexpr int BIG_BONUS_MISSES = 6;
        static constexpr int MISS_COMBO_FROM_MISSES = 2;
        static constexpr float FALLING_TIME_DOTS = 2.0f;
        static constexpr float VISUAL_DELAY = 0.15f;
        static constexpr float MISS_MARGIN = 0.005f;
        static constexpr double BOO_SOUND_INTERVAL = 7.0;
        static constexpr std::string_view RATE_US_LINK =
            "https://play.google.com/store/apps/details?id=com.drumfall.game";
        static constexpr std::string_view EXTERNAL_AD_LINK =
            "https://play.google.com/store/apps/details?id=com.drumfall.pianofall";
        static constexpr std::array<std::string_view, 5> LevelNames = {"garage", "party", "club", "techno", "Ibiza"};

        // The misses limit of a difficulty (both limits are 5 today).
        static int GetDiffMisses(LevelsDifficulty difficulty);
        static int GetDiffMisses();
    };

    class LevelsParameters {
    public:
        // Combo counts at which the combo bonus steps up, by difficulty (0 NORMAL, 1 HARD).
        static constexpr int COMBO_VALUES[2][3] = {{3, 5, 7}, {5, 9, 13}};
        // Song positions where stages 2, 3 and 4 begin (index = stage - 2).
        static constexpr std::array<float, 3> LEVEL1_MARKERS = {41.691f, 84.706f, 127.059f};
        static constexpr std::array<float, 3> LEVEL2_MARKERS = {41.143f, 137.143f, 192.0f};
        static constexpr std::array<float, 3> LEVEL3_MARKERS = {92.903f, 170.323f, 232.258f};
        static constexpr std::array<float, 3> LEVEL4_MARKERS = {28.235f, 84.706f, 155.294f};
        static constexpr std::array<float, 3> LEVEL5_MARKERS = {91.765f, 190.588f, 289.411f};

        // The marker table of level 1 to 5; null for any other level.
        static const std::array<float, 3>* MarkersOfLevel(int level);
        // COMBO_VALUES of a difficulty, and of the current one.
        static const int (&ComboValues(LevelsDifficulty difficulty))[3];
        static const int (&CurrentComboValues())[3];
    };

    class Scores {
    public:
        static int PERFECT_POINTS(LevelsDifficulty difficulty);
        static int BRILLIANT_POINTS(LevelsDifficulty difficulty);
        static int GOOD_POINTS(LevelsDifficulty difficulty);
        static int MISS_POINTS(LevelsDifficulty difficulty);
        static int NO_MISS_BONUS(LevelsDifficulty difficulty);
        static int ALL_PERFECT_BONNUS(LevelsDifficulty difficulty);
        static int COMBO_1(LevelsDifficulty difficulty);
        static int COMBO_2(LevelsDifficulty difficulty);
        static int COMBO_3(LevelsDifficulty difficulty);
        // The same values at the difficulty being played.
        static int PERFECT_POINTS();
        static int BRILLIANT_POINTS();
        static int GOOD_POINTS();
        static int MISS_POINTS();
        static int NO_MISS_BONUS();
        static int ALL_PERFECT_BONNUS();
        static int COMBO_1();
        static int COMBO_2();
        static int COMBO_3();

        static constexpr int MISS_COMBO_MULTIPLIER = 3;

        // Level bonus of a won stage, [level - 1][stage - 1].
        static constexpr int NORMAL_BONUSES[5][5] = {{250, 400, 350, 400, 450},
                                                     {250, 200, 750, 700, 350},
                                                     {300, 250, 550, 700, 250},
                                                     {1150, 1150, 550, 1400, 2150},
                                                     {300, 350, 600, 400, 450}};
        static constexpr int HARD_BONUSES[5][5] = {{200, 150, 450, 200, 300},
                                                   {450, 250, 7000, 7500, 1700},
                                                   {400, 4600, 8200, 9500, 6550},
                                                   {6500, 6700, 6850, 11150, 15000},
                                                   {1900, 1450, 3600, 7800, 6500}};

        // A difficulty's bonus of a level and stage (1 to 5); 0 outside the table.
        static int LevelBonus(LevelsDifficulty difficulty, int level, int stage);
        // The same at the difficulty being played.
        static int LevelBonus(int level, int stage);
    };

    class Achievements {
    public:
        static constexpr std::array<int, 5> COMPLETE_HOURS = {900, 1800, 3600, 7200, 10800};
        static constexpr std::array<int, 5> POINTS_COLLECTOR = {5000, 10000, 25000, 40000, 100000};
        static constexpr std::array<int, 5> COMPLETE_LVLS = {1, 2, 3, 4, 5};
        static constexpr std::array<int, 3> FAILED_STAGES = {10, 30, 50};
        static constexpr std::array<int, 3> MISS_COMBO = {5, 10, 30};
    };

    class SongNames {
    public:
        static constexpr std::string_view LEVEL_1 = "NeonTerror";
        static constexpr std::string_view LEVEL_2 = "Ellectro";
        static constexpr std::string_view LEVEL_3 = "Thunderrr";
        static constexpr std::string_view LEVEL_4 = "ExtreemRiff";
        static constexpr std::string_view LEVEL_5 = "LaserBlazer";

        // The song of level 1 to 5; empty for any other level.
        static std::string_view OfLevel(int level);
    };

    class ScenesNames {
    public:
        static constexpr std::string_view SPLASH_SCREEN = "SplashScreen";
        static constexpr std::string_view MAIN_MENU = "MainMenuScene";
        static constexpr std::string_view SCORES = "ScoresScene";
        static constexpr std::string_view MOREAPPS = "MoreAppsScene";
        static constexpr std::string_view ABOUT_US = "AboutUsScene";
        // Scene names of the second and third levels carry each other's digit (the party is 2).
        static constexpr std::string_view LEVEL_1 = "Level1Garage";
        static constexpr std::string_view LEVEL_2 = "Level3Party";
        static constexpr std::string_view LEVEL_3 = "Level2Club";
        static constexpr std::string_view LEVEL_4 = "Level4Techno";
        static constexpr std::string_view LEVEL_5 = "Level5Ibiza";

        // The scene of level 1 to 5; empty for any other level.
        static std::string_view OfLevel(int level);
    };
};
