// The garage scene holds every object the level's components look up, its buttons carry the
// actions their screens answer, and its kit is laid out so that notes start inside the view and
// fall onto their targets.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "src/chart/note_object.h"
#include "src/chart/object_pooler.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/ui_drum_button.h"
#include "tests/src/stages/garage_fixture.h"

namespace {

// Opens the garage scene through the shared fixture and inspects what it built: objects found by
// path, the action stored on their buttons, and the kit's placement measured against the main
// camera. Each test opens the scene itself, because camera and screen settings are static and have
// to be in place before the kit is created. Set-up skips the test when the generated content is
// absent. Tear-down puts the screen back before the base fixture dismantles the rest.
class Level1GarageSceneTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        // A skip raised in SetUp keeps the test body from running, but TearDown still follows, so
        // the tear-down has to work when no scene was ever opened.
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
    }
    void TearDown() override {
        // The screen size is static and the 4:3 test changes it; without this reset the next test
        // would start at 1024x768.
        engine::Screen::Reset();
        GarageTest::TearDown();
    }
};

// The paths are gathered first and then checked with EXPECT, so one run reports all the missing
// objects instead of stopping at the first.
TEST_F(Level1GarageSceneTest, EveryLookedUpPathExists) {
    OpenGarage();
    std::vector<std::string> paths = {
        "Level1Controller/Lamp/On",
        "Level1Controller/Lamp/Off",
        "Level1Controller/Switcher/On",
        "Level1Controller/Switcher/Off",
        "Level1Controller/Cat",
        "Level1Controller/LoudSpeaker",
        "DrumsGUI/tmpSprite",
        "DrumsGUI/Drum_Kick/Pedal/Pedal",
        "ScoreGUI/Score",
        "ScoreGUI/Misses",
        "Combo/ComboX2",
        "Combo/ComboX3",
        "Combo/ComboX5",
        "Combo/MissCombo",
        "CounterDown/Object",
        "ChooseStagePausePopup/Background",
        "ChooseStagePausePopup/UIPauseButton",
        "InfoPopup/FullScreenPopup/Back/Canvas/InfoPart",
        "InfoPopup/FullScreenPopup/Back/Canvas/RescuePart",
        "SettingsPanel/UISettingsButton/Panel",
        "SettingsPanel/InfoPanel/Canvas/StageText",
        "EndGamePopup/Background",
        "EndGamePopup/FullScreenPopup/EndEndGame",
        "EndGamePopup/FullScreenPopup/Characters",
    };
    for (const char* part : {"Canvas/Title", "Canvas/TitleDemo", "Stages", "UIDemoButton", "UICancelDemoButton",
                             "UIBonusesButton", "UIMainMenuButton"}) {
        paths.push_back(std::string(CHOOSE) + "/" + part);
    }
    // Stage objects are numbered from one: the loop gives Stages/Stage1 up to and including
    // Stages/Stage5.
    for (int stage = 1; stage <= 5; ++stage)
        paths.push_back(std::string(CHOOSE) + "/Stages/Stage" + std::to_string(stage));
    for (const char* row :
         {"Score", "HighScore", "Perfect", "Brilliant", "Good", "Miss", "Combo", "Bonuses", "LevelBonus"}) {
        paths.push_back(std::string(NORMAL) + "/Canvas/" + row + "/Number");
    }
    for (const char* part : {"Title/Passed", "Title/Failed", "Back/Next", "Back/Repeat", "Back/ChooseStage"}) {
        paths.push_back(std::string(NORMAL) + "/" + part);
    }
    // The pad names come from the manager's own table, so a pad renamed there but not in the scene
    // fails here with five paths, one for each child in the inner list.
    for (const char* pad : DrumsGUIManager::PAD_NAMES) {
        for (const char* child :
             {"TargetObject/TargetBlue", "HitText/Miss", "HitText/Good", "HitText/Brilliant", "HitText/Perfect"}) {
            paths.push_back(std::string("DrumsGUI/") + pad + "/" + child);
        }
    }
    paths.push_back(PAUSE_MENU);
    paths.push_back(SONGS);
    for (const std::string& path : paths) EXPECT_NE(At(path), nullptr) << path;
}

TEST_F(Level1GarageSceneTest, EachButtonCarriesTheActionItsScreenAnswers) {
    OpenGarage();
    using A = GUIModel::GuiActions;
    // The same action may sit on several buttons: MainMenu appears on the stage choice, the pause
    // menu and the end screen. Stage3 is the one stage button sampled here.
    const std::pair<std::string, A> buttons[] = {
        {"ChooseStagePausePopup/UIPauseButton", A::Pause},
        {std::string(CHOOSE) + "/UIMainMenuButton", A::MainMenu},
        {std::string(CHOOSE) + "/UIDemoButton", A::Demo},
        {std::string(CHOOSE) + "/UICancelDemoButton", A::DemoBack},
        {std::string(CHOOSE) + "/UIBackToPauseButton", A::ChoosePopupBack},
        {std::string(CHOOSE) + "/Stages/Stage3", A::Stage},
        {std::string(PAUSE_MENU) + "/UIResumeButton", A::Play},
        {std::string(PAUSE_MENU) + "/UIRepeatButton", A::RepeatLevel},
        {std::string(PAUSE_MENU) + "/UIStagesButton", A::ShowStages},
        {std::string(PAUSE_MENU) + "/UIMenuButton", A::MainMenu},
        {std::string(SONGS) + "/UIPlayAudioButton", A::PlayAudio},
        {std::string(SONGS) + "/UIBackFromAudioButton", A::BackFromAudio},
        {std::string(NORMAL) + "/Back/Next", A::NextStage},
        {std::string(NORMAL) + "/Back/Repeat", A::RepeatLevel},
        {std::string(NORMAL) + "/Back/ChooseStage", A::BackToStages},
        {std::string(NORMAL) + "/UIMainMenuButton", A::MainMenu},
        {"EndGamePopup/FullScreenPopup/EndEndGame/UIContinueButton", A::EndGameNext},
        {"InfoPopup/FullScreenPopup/Back/Canvas/RescuePart/WatchButton", A::RescueAd},
        {"InfoPopup/FullScreenPopup/Back/Canvas/RescuePart/CloseButton", A::CloseRescue},
        {"Level1Controller/Switcher", A::SwitchLight},
        {"Level1Controller/Cat", A::Cat},
    };
    for (const auto& [path, action] : buttons) {
        engine::GameObject* object = At(path);
        // ASSERT rather than EXPECT, because the next step dereferences the object. A missing
        // object therefore ends the test, and the rows after it are not checked in that run.
        ASSERT_NE(object, nullptr) << path;
        // The lookup asks for the base type, so the table need not know which concrete button
        // class an object uses.
        auto* button = object->GetComponent<UIBaseButton>();
        ASSERT_NE(button, nullptr) << path;
        // Buttons inside closed parts have not woken yet; the action is set either way.
        EXPECT_EQ(button->buttonClickAction, action) << path;
    }
}

// All positions here are world positions, compared with the edges of the main camera's view once
// the scene is open.
TEST_F(Level1GarageSceneTest, NotesStartInsideTheViewAndFallOntoTheirTargets) {
    OpenGarage();
    const engine::CameraView view = engine::Camera::MainView();
    // orthographicSize is half the height of the view, so the centre plus that size is the top
    // edge, and the size times the aspect is half the width. A size of 5 at 16:9 would give about
    // 8.89 for the half width.
    const float top = view.center.y + view.orthographicSize;
    const float halfWidth = view.orthographicSize * view.aspect();
    auto* kit = Find<DrumsGUIManager>();
    // The offsets added to the target below are plain world distances, not multiplied by the kit's
    // scale, so the later checks hold for a kit at scale one.
    EXPECT_EQ(kit->transform()->localScale, glm::vec3(1.0f)) << "the kit fits a 16:9 view as laid out";
    for (UIDrumButton* pad : kit->DrumsList()) {
        ASSERT_NE(pad, nullptr);
        const glm::vec3 target = pad->TargetObject()->transform.position();
        SCOPED_TRACE(pad->gameObject()->name);
        // A note starts startYPosition above its target, and 0.4 more reaches from its centre to
        // its top edge. Touching the view's edge exactly is still accepted.
        EXPECT_LE(target.y + NoteObject::startYPosition + 0.4f, top) << "a note's top at its start";
        // The absolute value covers the left and right edges in one check, which works because the
        // view is taken to be centred on x = 0. The 0.5 keeps a margin around the target's centre.
        EXPECT_LT(std::abs(target.x) + 0.5f, halfWidth);
        // A smaller z lies in front here, so a target level with its pad would already fail.
        EXPECT_LT(target.z, pad->transform()->position().z) << "notes are drawn over their pad";
    }
    // The pool's notes have both looks and the hit effect.
    engine::GameObject* note = ObjectPooler::Pooler->pooledList.front();
    for (const char* child : {"Purple", "Yellow"}) {
        ASSERT_NE(note->Find(child), nullptr);
        // A child can exist and still have lost its picture, so the sprite is checked as well as
        // the object.
        EXPECT_NE(note->Find(child)->GetComponent<engine::SpriteRenderer>()->sprite, nullptr) << child;
    }
    EXPECT_NE(note->Find("ElectricityBoltParticle"), nullptr);
}

TEST_F(Level1GarageSceneTest, OnANarrowerScreenTheKitShrinksAndKeepsItsPedalInView) {
    // The camera keeps the designed width down to 4:3; without that rule a 4:3 view is narrower
    // than the kit, which must then fit itself.
    const engine::ViewShape shape = engine::Camera::shape;
    engine::Camera::shape = {0.0f, 0.0f};
    // Both the shape and the size are set before the scene opens, so the kit meets the narrow view
    // from the start. 1024 by 768 is an aspect of about 1.33 against 1.78 for 16:9.
    engine::Screen::SetSize(1024, 768);
    OpenGarage();
    auto* kit = Find<DrumsGUIManager>();
    EXPECT_LT(kit->transform()->localScale.x, 1.0f);
    const engine::Bounds pedal = At("DrumsGUI/Drum_Kick/Pedal/Pedal")->GetComponent<engine::SpriteRenderer>()->bounds();
    // The two checks bracket the pedal's lower edge around the bottom of the view: with a size of
    // 5 it must lie between -5.01 and -4.94. The first catches a pedal cut off by the screen, the
    // second a kit that shrank but was left floating above the bottom edge.
    EXPECT_GE(pedal.min().y, -engine::Camera::MainView().orthographicSize - 0.01f);
    EXPECT_LE(pedal.min().y, -engine::Camera::MainView().orthographicSize + 0.06f);
    engine::Camera::shape = shape;
}

}  // namespace
