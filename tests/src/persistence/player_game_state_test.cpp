// PlayerGameState: progress totals, the achievement reports they lead to, and the stored record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "src/core/game_manager.h"
#include "src/persistence/game_platform.h"
#include "src/persistence/game_services_constants.h"
#include "src/persistence/player_game_state.h"
#include "src/persistence/serialization_extensions.h"
#include "tests/src/persistence/persistence_fixture.h"

using engine::Preferences;
using Kind = Achievement::Kind;
using C = GameServicesConstants;

namespace {

// The groups GameController builds from the thresholds, with the ids in group order.
struct Group {
    // Position i of ids and position i of achievements describe the same achievement. The tests
    // hand both vectors to CheckAchievements, which walks them side by side, so they must keep the
    // same order and length.
    std::vector<std::string> ids;
    std::vector<Achievement> achievements;
};

// The ids move into the group first and the loop then reads group.ids, because the parameter has
// been moved from by that point. An achievement gets the group's full threshold list, not just its
// own step; its position in the group picks the step.
Group MakeGroup(std::vector<std::string> ids, std::vector<int> thresholds, Kind kind) {
    Group group{std::move(ids), {}};
    for (const std::string& id : group.ids) group.achievements.emplace_back(id, thresholds, kind);
    return group;
}

Group FailedStages() {
    return MakeGroup(
        {C::achievement_little_noise_machine, C::achievement_noise_hooligan, C::achievement_master_of_noise},
        {10, 30, 50}, Kind::FailedStages);
}

// GameController's table and GameManager's record, where they exist yet.
template <class Controller>
std::array<std::vector<Achievement>, 5>* TableOf(Controller* controller) {
    // The requires test sits in a template so that a controller type without Achievements() still
    // compiles and takes the other branch. Callers get nullptr there and must skip their test
    // rather than use the table.
    if constexpr (requires { controller->Achievements(); }) {
        return &controller->Achievements();
    } else {
        return nullptr;
    }
}

class PlayerGameStateTest : public PersistenceTest {
protected:
    // Hands over the ids reported since the last call and empties the list, so an expectation sees
    // nothing but the reports of its own step. A call made just to look therefore also consumes.
    std::vector<std::string> Reports() {
        auto reports = services->progressReports;
        services->progressReports.clear();
        return reports;
    }

    PlayerGameState state;
};

TEST_F(PlayerGameStateTest, TheThirtiethLostStageReportsOnlyTheStepsNotYetAccepted) {
    Group group = FailedStages();
    // An achievement uses the flag at its own position: achievement 0 looks at completed[0],
    // achievement 1 at completed[1]. At a total of 29 the step of 10 is reached but already
    // flagged and the step of 30 is not reached, so nothing is sent.
    group.achievements[0].completed[0] = true;  // accepted earlier in this run
    state.failedStagesCount = 29;
    state.CheckAchievements(state.failedStagesCount, group.achievements, Kind::FailedStages, group.ids);
    EXPECT_TRUE(Reports().empty());
    state.failedStagesCount = 30;
    state.CheckAchievements(state.failedStagesCount, group.achievements, Kind::FailedStages, group.ids);
    EXPECT_EQ(Reports(), (std::vector<std::string>{C::achievement_noise_hooligan}));
    EXPECT_FALSE(group.achievements[1].completed[1]) << "marked only when the service accepts";
    Answer();
    EXPECT_TRUE(group.achievements[1].completed[1]);
    // 31 is past 10 and 30, which are both flagged by now, and below 50, so the third achievement
    // stays silent too.
    state.CheckAchievements(31, group.achievements, Kind::FailedStages, group.ids);
    EXPECT_TRUE(Reports().empty()) << "both reached steps are accepted";
}

TEST_F(PlayerGameStateTest, ARefusedReportIsSentAgainAtTheNextCheck) {
    Group group = MakeGroup({C::achievement_clown, C::achievement_senior_clown, C::achievement_veteran_clown},
                            {5, 10, 30}, Kind::MissCombo);
    services->accept = false;
    // With thresholds of 5, 10 and 30, a total of 6 reaches the first step and no other.
    state.CheckAchievements(6, group.achievements, Kind::MissCombo, group.ids);
    EXPECT_EQ(Reports(), (std::vector<std::string>{C::achievement_clown}));
    Answer();
    // The flag stays false after a refusal, and that is what makes the next check with the same
    // total send the same id again.
    EXPECT_FALSE(group.achievements[0].completed[0]);
    services->accept = true;
    state.CheckAchievements(6, group.achievements, Kind::MissCombo, group.ids);
    EXPECT_EQ(Reports(), (std::vector<std::string>{C::achievement_clown}));
    Answer();
    EXPECT_TRUE(group.achievements[0].completed[0]);
}

TEST_F(PlayerGameStateTest, AddingProgressRaisesOnlyItsTotalAndSavesAtOnce) {
    struct Case {
        Kind kind;
        int value;
        // A pointer to member lets one loop check whichever total belongs to the kind.
        int PlayerGameState::*total;
    };
    const Case cases[] = {
        {Kind::Hours, 1800, &PlayerGameState::hoursCompleteCount},
        {Kind::Points, 250, &PlayerGameState::pointsCollectorCount},
        {Kind::Levels, 1, &PlayerGameState::completeLevelsCount},
        {Kind::FailedStages, 9, &PlayerGameState::failedStagesCount},
        {Kind::MissCombo, 30, &PlayerGameState::missComboCount},
    };
    for (const Case& c : cases) {
        PlayerGameState fresh;
        fresh.AddAchievementsProgress(c.value, c.kind);
        // The second call tells adding from overwriting or keeping a maximum: two adds of 1800
        // must give 3600, and two miss combos of 30 must give 60.
        fresh.AddAchievementsProgress(c.value, c.kind);
        EXPECT_EQ(fresh.*(c.total), 2 * c.value);
        // The kind's own total is already known to be 2 * value, so an equal sum means that the
        // other four add up to 0.
        EXPECT_EQ(fresh.hoursCompleteCount + fresh.pointsCollectorCount + fresh.completeLevelsCount +
                      fresh.failedStagesCount + fresh.missComboCount,
                  2 * c.value)
            << "no other total moved";
        // Clears the values in memory before reading the directory again, so the record compared
        // below can come only from what AddAchievementsProgress wrote to disk by itself.
        Preferences::DeleteAll();
        Preferences::Load(dataDir);  // what reached the disk
        EXPECT_EQ(SerializationExtensions::LoadFromPreferences<PlayerGameState>(PlayerGameState::KEY), fresh);
    }
}

TEST_F(PlayerGameStateTest, EachKindIsCheckedAgainstItsOwnGroupOfTheControllersTable) {
    auto* table = TableOf(controller());
    if (!table) GTEST_SKIP() << "GameController has no achievement table yet";
    const std::pair<Kind, std::string> cases[] = {
        {Kind::Hours, C::achievement_drum_maniac},     {Kind::Points, C::achievement_party_boy},
        {Kind::Levels, C::achievement_kettaro_rascal}, {Kind::FailedStages, C::achievement_little_noise_machine},
        {Kind::MissCombo, C::achievement_clown},
    };
    for (const auto& [kind, first] : cases) {
        PlayerGameState fresh;
        fresh.AddAchievementsProgress(1000000, kind);  // past every threshold
        const auto reports = Reports();
        ASSERT_FALSE(reports.empty());
        // The front id is enough to tell the groups apart: a kind checked against another kind's
        // group would report that group's first achievement instead.
        EXPECT_EQ(reports.front(), first);
    }
}

TEST_F(PlayerGameStateTest, AKindOutsideTheFiveIsLoggedAndChangesNothing) {
    state.AddAchievementsProgress(5, static_cast<Kind>(9));
    EXPECT_EQ(state, PlayerGameState());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "kind"), 1);
    // An unknown kind has to be turned away before the save as well, so not even an unchanged
    // record is stored.
    EXPECT_FALSE(Preferences::HasKey(PlayerGameState::KEY));
}

TEST_F(PlayerGameStateTest, TotalsStopAtTheEndOfTheIntRange) {
    // 2147483000 + 1000 is 2147484000, which is 353 past the largest int. Signed overflow is
    // undefined in C++, so the limit has to be applied without first forming that sum in an int.
    state.pointsCollectorCount = 2147483000;
    state.AddAchievementsProgress(1000, Kind::Points);
    EXPECT_EQ(state.pointsCollectorCount, 2147483647);
}

TEST_F(PlayerGameStateTest, SigningInReportsEveryReachedAchievementInGroupOrder) {
    PlayerGameState* record = PlayerGameState::Instance();
    if (!record || !TableOf(controller()))
        GTEST_SKIP() << "GameManager has no player record or GameController no table yet";
    // The totals are set directly because AddAchievementsProgress would check and report on its
    // own. Two completed levels reach two achievements, and a miss combo of 4 reaches none, which
    // gives five reports from four groups in the order hours, levels, points, failed stages.
    record->hoursCompleteCount = 950;
    record->completeLevelsCount = 2;
    record->pointsCollectorCount = 5000;
    record->failedStagesCount = 10;
    record->missComboCount = 4;
    bool afterSignIn = false;
    GamePlatform::LogIn([&] {
        afterSignIn = true;
        EXPECT_TRUE(Reports().empty()) << "the action runs before the reports";
    });
    // LogIn only starts the sign-in. The action and the reports both wait until Answer delivers
    // the reply.
    EXPECT_TRUE(Reports().empty());
    Answer();
    EXPECT_TRUE(afterSignIn);
    EXPECT_EQ(Reports(), (std::vector<std::string>{C::achievement_drum_maniac, C::achievement_kettaro_rascal,
                                                   C::achievement_kettaro_freak, C::achievement_party_boy,
                                                   C::achievement_little_noise_machine}));
}

TEST_F(PlayerGameStateTest, AFailedSignInRunsNothing) {
    services->accept = false;
    bool afterSignIn = false;
    GamePlatform::LogIn([&] { afterSignIn = true; });
    Answer();
    EXPECT_FALSE(afterSignIn);
    EXPECT_FALSE(GamePlatform::IsLogged());
}

TEST_F(PlayerGameStateTest, AnAnswerForAnAchievementThatIsGoneIsDropped) {
    std::vector<Achievement> group{Achievement("x", {1}, Kind::Levels)};
    state.CheckAchievements(1, group, Kind::Levels, {"x"});
    // Destroys the achievement while its answer is still pending. The answer must notice this
    // instead of writing to the completed flag; the report itself had already been sent, so its id
    // stays in the list.
    group.clear();
    Answer();  // must not touch the freed achievement
    EXPECT_EQ(Reports(), (std::vector<std::string>{"x"}));
}

TEST_F(PlayerGameStateTest, ShortTablesStopTheCheck) {
    // Fewer achievements than ids, or a table shorter than the position: the check stops there.
    std::vector<Achievement> group{Achievement("a", {1, 2}, Kind::Hours), Achievement("b", {1}, Kind::Hours)};
    // A total of 5 is past every threshold here, so just the sizes can stop the check. "a" is sent
    // for its step of 1, "b" at position 1 has a single threshold and so no entry for that
    // position, and "c" has no achievement.
    state.CheckAchievements(5, group, Kind::Hours, {"a", "b", "c"});
    EXPECT_EQ(Reports(), (std::vector<std::string>{"a"}));
}

TEST_F(PlayerGameStateTest, TheDocumentIsTheSerializersAndReadsBackEqual) {
    state.hoursCompleteCount = 3600;
    state.pointsCollectorCount = 12000;
    state.completeLevelsCount = 2;
    state.failedStagesCount = 31;
    state.missComboCount = -1;
    // The comparison is exact, so indentation, field order and the absence of a final line break
    // are all part of the stored format. The -1 covers a negative total.
    const std::string golden =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
        "<PlayerGameState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <hoursCompleteCount>3600</hoursCompleteCount>\n"
        "  <pointsCollectorCount>12000</pointsCollectorCount>\n"
        "  <completeLevelsCount>2</completeLevelsCount>\n"
        "  <failedStagesCount>31</failedStagesCount>\n"
        "  <missComboCount>-1</missComboCount>\n"
        "</PlayerGameState>";
    EXPECT_EQ(SerializationExtensions::XmlSerializeToString(state), golden);
    EXPECT_EQ(SerializationExtensions::XmlDeserializeFromString<PlayerGameState>(golden), state);
    // A missing total keeps its constructor value.
    EXPECT_EQ(SerializationExtensions::XmlDeserializeFromString<PlayerGameState>(
                  "<PlayerGameState><failedStagesCount>4</failedStagesCount></PlayerGameState>")
                  ->hoursCompleteCount,
              0);
}

}  // namespace
