// GameServicesConstants: the game-services ids of the 21 achievements and of the total-score
// leaderboard. The same strings in every build; the local profile service on desktop keeps its
// records under them.
#pragma once

struct GameServicesConstants {
    // Seconds of songs played.
    static constexpr const char* achievement_drum_maniac = "drumfall.achievement.drum_maniac";
    static constexpr const char* achievement_drum_savage = "drumfall.achievement.drum_savage";
    static constexpr const char* achievement_drum_lunatic = "drumfall.achievement.drum_lunatic";
    static constexpr const char* achievement_drum_commander = "drumfall.achievement.drum_commander";
    static constexpr const char* achievement_drumzilla = "drumfall.achievement.drumzilla";
    // Points by which stage high scores were raised.
    static constexpr const char* achievement_party_boy = "drumfall.achievement.party_boy";
    static constexpr const char* achievement_party_captain = "drumfall.achievement.party_captain";
    static constexpr const char* achievement_party_boss = "drumfall.achievement.party_boss";
    static constexpr const char* achievement_party_king = "drumfall.achievement.party_king";
    static constexpr const char* achievement_party_caesar = "drumfall.achievement.party_caesar";
    // Levels completed.
    static constexpr const char* achievement_kettaro_rascal = "drumfall.achievement.kettaro_rascal";
    static constexpr const char* achievement_kettaro_freak = "drumfall.achievement.kettaro_freak";
    static constexpr const char* achievement_kettaro_mutant = "drumfall.achievement.kettaro_mutant";
    static constexpr const char* achievement_kettaro_beast = "drumfall.achievement.kettaro_beast";
    static constexpr const char* achievement_kettaro_outlaw = "drumfall.achievement.kettaro_outlaw";
    // Stages lost.
    static constexpr const char* achievement_little_noise_machine = "drumfall.achievement.little_noise_machine";
    static constexpr const char* achievement_noise_hooligan = "drumfall.achievement.noise_hooligan";
    static constexpr const char* achievement_master_of_noise = "drumfall.achievement.master_of_noise";
    // Misses made while a miss combo was on.
    static constexpr const char* achievement_clown = "drumfall.achievement.clown";
    static constexpr const char* achievement_senior_clown = "drumfall.achievement.senior_clown";
    static constexpr const char* achievement_veteran_clown = "drumfall.achievement.veteran_clown";

    // The sum of every best stage score of both difficulties.
    static constexpr const char* leaderboard_total_score = "drumfall.leaderboard.total_score";
};
