// The scenes of levels 2 to 5 hold every object their components look up (the kit's and the
// venue's own props), under the scene names and build indices the game loads them by, and open
// without a complaint in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "src/input/drums_gui_manager.h"
#include "tests/src/stages/venue_fixture.h"

namespace {

struct VenueCase {
    int level;
    int buildIndex;
    std::vector<std::string> props;  // below the level controller's object
};

const VenueCase VENUES[] = {
    {2,
     3,
     {"SpeakerLeft", "SpeakerRight", "Lights/LightContainer", "Lights/LightContainer1", "Lights/LightContainer2",
      "Switcher"}},
    {3, 4, {"SpeakerLeft", "SpeakerRight", "Fan"}},
    {4, 5, {"SpeakerLeft", "SpeakerRight", "MaskLeft/On", "MaskLeft/Off", "MaskLeft/On/Mouth", "MaskRight/On"}},
    {5, 6, {"SpeakerLeft", "SpeakerRight", "Foam", "UIFoamButton"}},
};

class VenueScenesTest : public VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        if (!AllContentBuilt()) GTEST_SKIP() << "needs the generated content";
    }
};

TEST_F(VenueScenesTest, EachVenueHoldsTheKitAndItsPropsAndOpensCleanly) {
    // The game's own registry: the names and build indices the menu loads the levels by.
    engine::SceneManager::ClearRegistry();
    SceneRegistry::RegisterAll(engine::Options{});
    for (const VenueCase& venue : VENUES) {
        const std::string scene(Constants::ScenesNames::OfLevel(venue.level));
        SCOPED_TRACE(scene);
        engine::Log::Clear();
        controller()->SetGameMode(GameModes::Career);
        controller()->SetCurrentLvl(venue.level);
        ASSERT_TRUE(engine::SceneManager::LoadScene(venue.buildIndex));
        driver.RunSeconds(1.0);
        EXPECT_EQ(ActiveScene(), scene);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, ""), 0);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "missing"), 0);

        std::vector<std::string> paths = {"ScoreGUI/Score",
                                          "ScoreGUI/Misses",
                                          "Combo/ComboX2",
                                          "Combo/MissCombo",
                                          "CounterDown/Object",
                                          "ChooseStagePausePopup/UIPauseButton",
                                          "InfoPopup/FullScreenPopup/Back/Canvas/RescuePart",
                                          "SettingsPanel/InfoPanel/Canvas/StageText",
                                          "EndGamePopup/FullScreenPopup/Characters",
                                          std::string(CHOOSE) + "/Stages/Stage5",
                                          std::string(NORMAL) + "/Canvas/LevelBonus/Number"};
        for (const char* pad : DrumsGUIManager::PAD_NAMES)
            paths.push_back(std::string("DrumsGUI/") + pad + "/HitText/Perfect");
        for (const std::string& prop : venue.props) paths.push_back(ControllerOf(venue.level) + "/" + prop);
        for (const std::string& path : paths) EXPECT_NE(At(path), nullptr) << path;
    }
}

}  // namespace
