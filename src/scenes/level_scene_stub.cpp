#include "src/scenes/level_scene_stub.h"

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/animation.h"
#include "src/chart/note_object.h"
#include "src/chart/notes_controller.h"
#include "src/chart/object_pooler.h"
#include "src/core/independent_time.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/pad_keys.h"
#include "src/input/ui_computer_button.h"
#include "src/input/ui_drum_button.h"
#include "src/input/ui_kick_button.h"
#include "src/scoring/combo_controller.h"
#include "src/scoring/hit_controller.h"
#include "src/scoring/score_controller.h"
#include "src/scoring/score_gui_controller.h"
#include "src/stages/levels_controller.h"

namespace {

// The pads stand in a row across the bottom of the view; their targets sit just above them.
constexpr float PAD_SPACING = 2.2f;
constexpr float PAD_Y = -3.5f;
constexpr float TARGET_RISE = 0.8f;
// The touch area reaches from below the pad to above its target.
constexpr float PAD_AREA_HEIGHT = 2.4f;

// A plain label (the judgement texts, the combo badges, the score line).
engine::GameObject* Label(const char* name, engine::GameObject* parent, const std::string& text, bool active,
                          glm::vec2 at = glm::vec2(0.0f)) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform.localPosition = {at, 0.0f};
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 0.4f;
    object->SetActive(active);
    return object;
}

// What a pad is touched through: its touch area (covering the pad and its target), the three
// gestures its button listens to, and a renderer (which gives it its place in the draw order).
void AddTouchArea(engine::GameObject& pad) {
    pad.AddComponent<engine::BoxCollider2D>()->size = {PAD_SPACING - 0.2f, PAD_AREA_HEIGHT};
    pad.AddComponent<engine::SpriteRenderer>()->size = {PAD_SPACING - 0.4f, 1.2f};
    pad.AddComponent<engine::PressGesture>();
    pad.AddComponent<engine::ReleaseGesture>();
    pad.AddComponent<engine::PanGesture>();
}

// The pad's judgement display; the pad moves it to the judgement height when it wakes.
void AddHitDisplay(engine::GameObject& pad) {
    engine::GameObject* display = engine::GameObject::Create("HitController", &pad);
    for (HitKind kind : {HitKind::Miss, HitKind::Good, HitKind::Brilliant, HitKind::Perfect}) {
        Label(HitKindName(kind), display, HitKindName(kind), false);
    }
    display->AddComponent<HitController>();
}

UIDrumButton* DefaultPad(engine::GameObject& pad, int index) {
    if (index == 0) return pad.AddComponent<UIKickButton>();
    if (index == PAD_COUNT - 1) return pad.AddComponent<UIComputerButton>();
    return pad.AddComponent<UIDrumButton>();
}

void BuildPads(const LevelSceneStub::PadClips& padClips, const LevelSceneStub::PadMaker& makePad) {
    engine::GameObject* kit = engine::GameObject::Create("DrumsGUI");
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        engine::GameObject* padObject = engine::GameObject::Create(DrumsGUIManager::PAD_NAMES[pad], kit);
        padObject->transform.localPosition = {(pad - 2.5f) * PAD_SPACING, PAD_Y, 0.0f};
        engine::GameObject* target = engine::GameObject::Create("TargetObject", padObject);
        target->transform.localPosition = {0.0f, TARGET_RISE, 0.0f};
        engine::GameObject::Create("TargetBlue", target);
        AddTouchArea(*padObject);
        AddHitDisplay(*padObject);
        UIDrumButton* button = makePad ? makePad(*padObject) : DefaultPad(*padObject, pad);
        button->clip = padClips[pad];
    }
    // One short frame animation per pad.
    auto* frames = kit->AddComponent<engine::Animation>();
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        auto clip = std::make_shared<engine::AnimationClip>(DrumsGUIManager::FrameAnimationName + std::to_string(pad));
        clip->SetLength(0.15f);
        frames->AddClip(std::move(clip));
    }
    kit->AddComponent<DrumsGUIManager>();
    kit->AddComponent<PadKeys>();
}

// The running score and misses (the score keeper's object), and the combo badges.
void BuildScoreDisplays() {
    engine::GameObject* score = engine::GameObject::Create("Score");
    score->transform.localPosition = {0.0f, 4.4f, 0.0f};
    Label("Score", score, "Score: ", true, {-3.0f, 0.0f});
    Label("Misses", score, "Misses: ", true, {3.0f, 0.0f});
    score->AddComponent<ScoreController>();
    score->AddComponent<ScoreGUIController>();

    engine::GameObject* combo = engine::GameObject::Create("Combo");
    Label("ComboX2", combo, "x2", false);
    Label("ComboX3", combo, "x3", false);
    Label("ComboX5", combo, "x5", false);
    Label("MissCombo", combo, "Miss combo!", false, {0.0f, -0.6f});
    combo->AddComponent<ComboController>();
}

}  // namespace

void LevelSceneStub::BuildObjects(std::shared_ptr<engine::AudioClip> song, const PadClips& padClips,
                                  const PadMaker& makePad) {
    engine::GameObject::Create("IndependentTime")->AddComponent<IndependentTime>();
    BuildPads(padClips, makePad);
    BuildScoreDisplays();
    engine::GameObject::Create("NotesController")->AddComponent<NotesController>();
    auto* pool = engine::GameObject::Create("NotePool")->AddComponent<ObjectPooler>();
    pool->pooledObject = NoteObject::TEMPLATE;
    // The level controller comes last: when it wakes it asks for the chart, which binds the
    // notes to the pads made above.
    auto* controller = engine::GameObject::Create("LevelController")->AddComponent<LevelsController>();
    controller->levelAudio = std::move(song);
}
