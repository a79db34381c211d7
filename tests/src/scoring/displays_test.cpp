// The score and misses labels, and effects that follow the Effects setting.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/text.h"
#include "engine/ui/animation.h"
#include "src/scoring/effect_manager.h"
#include "src/scoring/score_controller.h"
#include "src/scoring/score_gui_controller.h"
#include "tests/src/core/game_test.h"

namespace {

using engine::GameObject;

// Checks that score changes reach the labels, and that the Effects setting starts and stops
// particles and animations. EffectManager applies the setting when it wakes and again on later
// SetValue calls, with no frame needed in between. Set-up turns Effects on so that no test depends
// on the value another left. Objects are built in a batch where the order of waking, or a field
// set before waking, matters. The last test turns to the score keeper's own object in free play.
class DisplaysTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        manager()->settings.SetValue(SettingsValuesNames::Effects, true);
    }

    void SetEffects(bool on) { manager()->settings.SetValue(SettingsValuesNames::Effects, on); }

    static std::shared_ptr<engine::AnimationClip> Clip(const char* name) {
        // A looping clip does not run out, so an animation found stopped was stopped by the effect
        // and not by its own end.
        auto clip = std::make_shared<engine::AnimationClip>(name, engine::WrapMode::Loop);
        clip->SetLength(1.0f);
        return clip;
    }
};

TEST_F(DisplaysTest, LabelsShowTheirCaptionFollowedByTheNumber) {
    // The captions are written while waking is held back, because the controller takes the text it
    // finds there as the prefix for its number.
    engine::World::BeginBatch();
    GameObject* root = GameObject::Create("ScoreGUI");
    GameObject::Create("Score", root)->AddComponent<engine::Text>()->text = "Score: ";
    GameObject::Create("Misses", root)->AddComponent<engine::Text>()->text = "";  // an empty caption
    root->AddComponent<ScoreGUIController>();
    engine::World::EndBatch();
    // One frame brings the initial numbers onto the labels; the later changes are checked without
    // another step, as they must show at once.
    driver.Step();
    auto* score = root->Find("Score")->GetComponent<engine::Text>();
    auto* misses = root->Find("Misses")->GetComponent<engine::Text>();
    EXPECT_EQ(score->text, "Score: 0");
    EXPECT_EQ(misses->text, "0");

    ScoreController::Misses(1);  // -25 and one miss
    EXPECT_EQ(score->text, "Score: -25");
    EXPECT_EQ(misses->text, "1");
    // The labels show the running total, not the last gain: -25 + 40 = 15.
    ScoreController::Score(40);
    EXPECT_EQ(score->text, "Score: 15");
}

TEST_F(DisplaysTest, ParticlesStopEmittingWhenEffectsGoOffAndTheLivingOnesFinish) {
    GameObject* object = GameObject::Create("Sparks");
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->rate = 60.0f;
    object->AddComponent<EffectManager>();
    // The effect has to have living particles before it is switched off, or the check that they
    // survive would prove nothing.
    driver.Step(30);
    ASSERT_GT(particles->particleCount(), 0);
    SetEffects(false);
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_GT(particles->particleCount(), 0) << "emitted particles live out their life";
    // The 120 frames must outlast a particle's lifetime, which is left at its default here.
    driver.Step(120);
    EXPECT_EQ(particles->particleCount(), 0);
    SetEffects(true);
    EXPECT_TRUE(particles->isEmitting());
}

TEST_F(DisplaysTest, EachKindSwitchesWhatItNames) {
    // The effect sits on a parent with one child; each kind reaches its own object or both.
    struct Case {
        EffectManager::EffectKind kind;
        bool particles;
        bool children;
    };
    // The first flag picks which component is looked at and the second says whether the child
    // follows. The Multiple kinds reach the child as well, while the single kinds must leave it
    // still.
    const Case cases[] = {
        {EffectManager::EffectKind::Particle, true, false},
        {EffectManager::EffectKind::Animation, false, false},
        {EffectManager::EffectKind::MultipleParticles, true, true},
        {EffectManager::EffectKind::MultipleAnimations, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The previous row ended with Effects off, and the manager reads the setting as it wakes,
        // so it is turned on before the objects are made.
        SetEffects(true);
        engine::World::BeginBatch();
        GameObject* parent = GameObject::Create("Effect");
        GameObject* child = GameObject::Create("Child", parent);
        for (GameObject* o : {parent, child}) {
            // With its own start disabled, a particle system found emitting was started by the
            // manager.
            o->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
            o->AddComponent<engine::Animation>()->AddClip(Clip("Swing"));
        }
        // The kind is set before EndBatch, since the manager applies it on waking; set later, it
        // would miss that first pass.
        parent->AddComponent<EffectManager>()->effectKind = c.kind;
        engine::World::EndBatch();

        auto on = [&](GameObject* o) {
            return c.particles ? o->GetComponent<engine::ParticleSystem>()->isEmitting()
                               : o->GetComponent<engine::Animation>()->IsPlaying();
        };
        EXPECT_TRUE(on(parent)) << "applied when created";
        EXPECT_EQ(on(child), c.children);
        SetEffects(false);
        EXPECT_FALSE(on(parent));
        EXPECT_FALSE(on(child));
        // Removed at once, so this row's manager is gone before the next row changes the setting.
        engine::World::DestroyImmediate(parent);
    }
}

TEST_F(DisplaysTest, AnEffectThatDoesNotApplyOnAwakeKeepsItsStateUntilTheSettingChanges) {
    SetEffects(false);
    engine::World::BeginBatch();
    GameObject* object = GameObject::Create("Sparks");
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<EffectManager>()->PlayOnAwake = false;
    engine::World::EndBatch();
    driver.Step();
    EXPECT_TRUE(particles->isEmitting()) << "its scene state";
    // The value is already off, yet setting it again still reaches the manager: listeners are told
    // of the call, not only of a different value.
    SetEffects(false);
    EXPECT_FALSE(particles->isEmitting());
}

TEST_F(DisplaysTest, EffectsOffHoldEvenWhenTheParticleSystemWakesAfterTheManager) {
    SetEffects(false);
    engine::World::BeginBatch();
    GameObject* object = GameObject::Create("Sparks");
    object->AddComponent<EffectManager>();
    // Added after the manager and so woken after it. A manager that merely stopped the particles
    // once on waking would be undone by the system's own start.
    auto* particles = object->AddComponent<engine::ParticleSystem>();  // plays on awake by default
    engine::World::EndBatch();
    driver.Step();
    EXPECT_FALSE(particles->isEmitting());
}

}  // namespace

namespace {

TEST_F(DisplaysTest, InFreePlayTheScoreKeepersObjectSwitchesItselfOff) {
    for (GameModes mode : {GameModes::Career, GameModes::FreePlay}) {
        controller()->SetGameMode(mode);
        GameObject* keeper = GameObject::Create("Score");
        keeper->AddComponent<ScoreController>();
        // The object switches itself off while the component is being added, without a frame
        // passing; in Career it stays on.
        EXPECT_EQ(keeper->activeSelf(), mode != GameModes::FreePlay);
        ScoreController::Misses(1);  // the bookkeeping itself stays usable
        EXPECT_EQ(ScoreController::misses, 1);
        // The counters are static and outlive both keepers, so without the reset the second round
        // would read two misses.
        ScoreController::ResetAll();
    }
    controller()->SetGameMode(GameModes::Career);
}

}  // namespace
