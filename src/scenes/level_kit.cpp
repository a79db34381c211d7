// LevelKit: the objects every level scene shares, with their art and animations.
//
// Index of this file:
//   1. palette, sizes and small makers
//   2. the note template
//   3. the drum kit (pads, targets, judgement displays, lane flashes, pedal)
//   4. the running displays (score, misses, combo badges, miss-streak warning)
//   5. the stage chooser and pause popup
//   6. the end-of-stage popup
//   7. the scene
#include "src/scenes/level_kit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/resources/templates.h"
#include "engine/ui/animation.h"
#include "engine/ui/animator.h"
#include "engine/ui/particle_system.h"
#include "src/chart/midi_player.h"
#include "src/chart/note_object.h"
#include "src/chart/notes_controller.h"
#include "src/chart/object_pooler.h"
#include "src/core/constants.h"
#include "src/core/independent_time.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/pad_keys.h"
#include "src/input/ui_bonuses_button.h"
#include "src/input/ui_button_click.h"
#include "src/input/ui_computer_button.h"
#include "src/input/ui_drum_button.h"
#include "src/input/ui_kick_button.h"
#include "src/scenes/headless_demo.h"
#include "src/screens/ui_builders.h"
#include "src/scoring/combo_controller.h"
#include "src/scoring/effect_manager.h"
#include "src/scoring/hit_controller.h"
#include "src/scoring/score_controller.h"
#include "src/scoring/score_gui_controller.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/screens/end_game_popup.h"
#include "src/screens/screen_relative_position.h"
#include "src/screens/settings_panel.h"
#include "src/stages/animation_on_enable.h"
#include "src/stages/levels_controller.h"

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::KeyInterpolation;
using engine::TextAnchor;
using engine::WrapMode;
using UB = UIBuilders;
using Action = GUIModel::GuiActions;

namespace {

// --- 1. palette, sizes and small makers --------------------------------------------------------

constexpr Color INK = Color::FromHex(0x0e0a1c);
constexpr Color MAGENTA = UB::MAGENTA;
constexpr Color CYAN = UB::CYAN;
constexpr Color YELLOW = UB::YELLOW;
constexpr Color PURPLE = Color::FromHex(0x9b3dff);
constexpr Color RED = Color::FromHex(0xff2b5a);
// White with no alpha. A fade between Color::WHITE and this changes the alpha alone, so the
// picture thins out without darkening on the way.
constexpr Color CLEAR_WHITE{1.0f, 1.0f, 1.0f, 0.0f};

// Depths: the notes just in front of their targets, the running displays in front of the notes.
constexpr float TARGET_Z = -0.2f;
// Used twice: as the local depth of the score display, and in BuildObjects as the depth the
// settings panel's level label is brought back to. Smaller z lies nearer the viewer.
constexpr float HUD_Z = -5.0f;
constexpr float COUNTDOWN_Z = -60.0f;

constexpr glm::vec2 CHOOSER_PANEL{12.6f, 7.8f};
constexpr glm::vec2 SUMMARY_PANEL{12.8f, 9.0f};
constexpr glm::vec2 MENU_BUTTON{3.6f, 0.86f};
// Rows of the summary are laid out in canvas units, a hundredth of a world unit.
constexpr float CANVAS_SCALE = 0.0118f;

// Returns a fresh string. A c_str() taken straight from the result, as the pause button does, is
// valid just until the end of that statement, so the pointer must not be kept.
std::string Art(const char* name) { return std::string(LevelKit::KIT_ART) + name; }

// Takes the bare name of a kit picture and adds the KIT_ART folder. LevelKit::Picture takes the
// full path instead, so art from a venue's own folder must go through that one.
GameObject* Picture(const std::string& name, GameObject* parent, glm::vec3 position, const char* art, glm::vec2 size,
                    Color color = Color::WHITE) {
    return LevelKit::Picture(name, parent, position, Art(art), size, color);
}

// Goes through AddComponent on each call, so it suits objects with a single clip. The pad pictures
// and the kit itself need several clips on one component and fill theirs by hand.
engine::Animation* AddAnimation(GameObject* object, std::shared_ptr<AnimationClip> clip,
                                bool playAutomatically = false) {
    return LevelKit::AddAnimation(object, std::move(clip), playAutomatically);
}

// --- 2. the note template ---------------------------------------------------------------------

void BuildNote(GameObject& root) {
    root.AddComponent<NoteObject>();
    // Starts transparent: each release fades the note in from here.
    Picture("Purple", &root, {0.0f, 0.0f, 0.0f}, "note_purple", {0.8f, 0.8f}, CLEAR_WHITE);
    // Lies exactly over the purple picture at the same depth, and starts switched off so that the
    // two are not drawn together on a fresh note.
    Picture("Yellow", &root, {0.0f, 0.0f, 0.0f}, "note_yellow", {0.8f, 0.8f})->SetActive(false);

    GameObject* bolts = GameObject::Create("ElectricityBoltParticle", &root);
    auto* particles = bolts->AddComponent<engine::ParticleSystem>();
    particles->sprite = engine::Sprite::Load(Art("bolt"));
    // At 45 a second and a life of at most 0.32 seconds, about 14 bolts are alive at once, well
    // under the cap of 40 below. Raising the rate or the lifetime past that cap would thin the
    // stream.
    particles->rate = 45.0f;
    particles->lifetime = {0.18f, 0.32f};
    particles->speed = {2.0f, 4.0f};
    particles->spread = 180.0f;
    particles->spin = {-360.0f, 360.0f};
    particles->startColor = Color::WHITE;
    // The end colour has no alpha, so a bolt has faded out by the time its life ends and doesn't
    // vanish abruptly.
    particles->endColor = CYAN.WithAlpha(0.0f);
    particles->startSize = 0.38f;
    particles->endSize = 0.12f;
    particles->maxParticles = 40;
    bolts->AddComponent<EffectManager>()->effectKind = EffectManager::EffectKind::Particle;
    // Switched off once its components are in place: a fresh note gives off no bolts until this
    // object is activated.
    bolts->SetActive(false);
}

// --- 3. the drum kit ------------------------------------------------------------------------------

struct PadLook {
    const char* art;
    glm::vec2 size;
    float spriteY;  // the picture's place under the pad, so its head lies under the target
};

// In pad order: kick, snare drum, hi-hat, tom, crash, computer.
const PadLook PAD_LOOKS[PAD_COUNT] = {
    {"pad_kick", {2.3f, 2.3f}, 0.7f},  {"pad_snare", {2.4f, 1.9f}, 0.19f},  {"pad_hihat", {2.4f, 2.7f}, -0.21f},
    {"pad_tom", {2.4f, 2.4f}, -0.06f}, {"pad_crash", {2.4f, 2.7f}, -0.21f}, {"pad_computer", {2.4f, 2.2f}, 0.29f},
};

// Sound file names under Resources/Sounds, loaded by Build. Position alone ties a sound to its
// pad: index 3 draws "pad_tom" and loads "TomTom", index 4 draws "pad_crash" and loads "Ride".
// Reordering must be done here, in PAD_LOOKS, in the PAD_NAMES of the manager and in the index
// checks of BuildPad together.
constexpr const char* PAD_SOUNDS[PAD_COUNT] = {"Kick", "SnareDrum", "HiHat", "TomTom", "Ride", "Computer"};
// Larger than the biggest pad picture, which is 2.4 by 2.7, so touches a little off the drawing
// still count. One size serves all pads, whatever their picture.
constexpr glm::vec2 PAD_TOUCH_AREA{2.45f, 3.4f};

// The eight hit animations of a pad picture: a punch, a wobble to each side, a bounce...
std::vector<std::shared_ptr<AnimationClip>> PadHitClips() {
    // The pose a clip starts from: a scale, and a turn in degrees about z. The clip then eases
    // back to the resting pose.
    struct Shape {
        glm::vec3 squash;
        float turn;
    };
    // Entries 2 and 3, and 4 and 5, are mirrored pairs that differ in the sign of the turn. The z
    // scale stays 1, as the pictures are flat.
    const Shape shapes[8] = {{{0.9f, 1.08f, 1}, 0.0f},   {{1.08f, 0.9f, 1}, 0.0f}, {{0.94f, 1.04f, 1}, 5.0f},
                             {{0.94f, 1.04f, 1}, -5.0f}, {{1.1f, 0.92f, 1}, 3.0f}, {{1.1f, 0.92f, 1}, -3.0f},
                             {{0.88f, 0.88f, 1}, 0.0f},  {{1.06f, 1.06f, 1}, 0.0f}};
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (int i = 0; i < 8; ++i) {
        auto clip = std::make_shared<AnimationClip>("Hit" + std::to_string(i));
        // The empty path is the picture holding the Animation. The deformed pose is there at time
        // 0, so the pad reacts at once; clip 0 takes the width from 0.9 through 1.02 to 1 and the
        // height from 1.08 through 1.02 to 1 in 0.16 seconds. Rotation is keyed even where the
        // turn is 0, so a clip that cuts a tilted one short also clears the leftover tilt.
        clip->AddScale("", {{0.0f, shapes[i].squash}, {0.07f, {1.02f, 1.02f, 1}}, {0.16f, {1, 1, 1}}})
            .AddRotation("", {{0.0f, {0, 0, shapes[i].turn}}, {0.16f, {0, 0, 0}}});
        clips.push_back(std::move(clip));
    }
    return clips;
}

// One kind of judgement: its object name, the words with their translation id, the colour of the
// words and the colour of the burst behind them. The alpha of the burst is part of its colour, and
// the pop animation has to repeat it.
struct Judgement {
    const char* name;
    const char* text;
    const char* textId;
    Color color;
    Color burst;
};

const Judgement JUDGEMENTS[4] = {
    {"Miss", "MISS", "judge.miss", Color::FromHex(0xc9c0e6), RED.WithAlpha(0.55f)},
    {"Good", "GOOD", "judge.good", Color::WHITE, PURPLE.WithAlpha(0.75f)},
    {"Brilliant", "BRILLIANT", "judge.brilliant", CYAN, Color::FromHex(0x1a4aa8).WithAlpha(0.85f)},
    {"Perfect", "PERFECT!", "judge.perfect", YELLOW, MAGENTA.WithAlpha(0.85f)}};

// The four judgement displays of a pad; the pad moves their parent to the judgement height. Every
// other pad across the kit shows its judgements a little higher, so the texts of neighbouring
// pads never run into each other.
void BuildHitText(GameObject* pad, int index) {
    GameObject* hitText = GameObject::Create("HitText", pad);
    hitText->transform.localPosition = {0.0f, 4.3f, TARGET_Z - 0.1f};
    // The pad's place in the row from the left, the hi-hat's being 0.
    const float leftmost = *std::min_element(LevelKit::PAD_X.begin(), LevelKit::PAD_X.end());
    // Rounded, not truncated: a quotient such as 2.9999 must count as slot 3, or the pad would get
    // the height of its neighbour. A pad one spacing from the left gets slot 1 and a lift of 0.55;
    // at two spacings it is slot 2 and has none.
    const int slot = static_cast<int>(std::lround((LevelKit::PAD_X[index] - leftmost) / LevelKit::PAD_SPACING));
    const glm::vec3 base{0.0f, (slot % 2 == 0) ? 0.0f : 0.55f, 0.0f};
    for (const Judgement& judgement : JUDGEMENTS) {
        GameObject* display = Picture(judgement.name, hitText, base, "judge_burst", {1.9f, 0.86f}, judgement.burst);
        engine::Text* label = UB::Label("Label", display, {0.0f, 0.02f, -0.01f}, {judgement.text, judgement.textId},
                                        0.36f, judgement.color);
        // Relies on UB::Label giving the object an Outline; the result is used without a null
        // check.
        label->gameObject()->GetComponent<engine::Outline>()->effectColor = INK;

        auto pop = std::make_shared<AnimationClip>("Pop");
        // Keys hold absolute local positions, so they start from base: a lifted display rises from
        // 0.55 to 0.9, and keys from 0 would pull it down to the height of its neighbours. The
        // colour holds for 0.35 seconds and is gone at 0.6. The words need their own colour track,
        // as the empty path colours just the burst. The first keys restore full colour, so the
        // clip can be played again after a fade.
        pop->AddScale("", {{0.0f, {0.5f, 0.5f, 1}}, {0.08f, {1.1f, 1.1f, 1}}, {0.16f, {1, 1, 1}}})
            .AddPosition("", {{0.0f, base}, {0.6f, base + glm::vec3(0, 0.35f, 0)}})
            .AddColor("", {{0.0f, judgement.burst}, {0.35f, judgement.burst}, {0.6f, judgement.burst.WithAlpha(0.0f)}})
            .AddColor("Label",
                      {{0.0f, judgement.color}, {0.35f, judgement.color}, {0.6f, judgement.color.WithAlpha(0.0f)}});
        AddAnimation(display, pop);
        display->SetActive(false);
    }
    // Added once the four displays exist below this object, so they are there for the controller
    // to find.
    hitText->AddComponent<HitController>();
}

// Adds a foot pedal under the kick pad. The holder and the picture in it share the name "Pedal";
// the Animation sits on the holder, so the path "Pedal" in the clip means the picture.
void BuildPedal(GameObject* kick) {
    GameObject* pedal = GameObject::Create("Pedal", kick);
    pedal->transform.localPosition = {0.0f, -1.05f, 0.05f};
    Picture("Pedal", pedal, {0.0f, 0.0f, 0.0f}, "pedal", {1.0f, 0.9f});
    auto press = std::make_shared<AnimationClip>("PedalPress");
    // The holder carries the offset below the drum, so the picture rests at 0 and the keys can be
    // written around 0. The press is flattest at 0.05 seconds, scaled to 0.78 in height and 0.08
    // lower, and is back at rest at 0.16.
    press->AddScale("Pedal", {{0.0f, {1, 1, 1}}, {0.05f, {1.05f, 0.78f, 1}}, {0.16f, {1, 1, 1}}})
        .AddPosition("Pedal", {{0.0f, {0, 0, 0}}, {0.05f, {0, -0.08f, 0}}, {0.16f, {0, 0, 0}}});
    AddAnimation(pedal, press);
}

// Builds one pad with its picture, target, judgement displays and touch parts. The index picks the
// look, the name, the place in the row and the button class, so it must lie within PAD_COUNT and
// follow the order of PAD_LOOKS.
UIDrumButton* BuildPad(GameObject* kit, int index, const std::shared_ptr<engine::AudioClip>& clip) {
    const PadLook& look = PAD_LOOKS[index];
    GameObject* pad = GameObject::Create(DrumsGUIManager::PAD_NAMES[index], kit);
    pad->transform.localPosition = {LevelKit::PAD_X[index], LevelKit::PAD_Y, 0.0f};

    // The picture comes first: the pad takes the first sprite of its hierarchy as its own.
    GameObject* picture = Picture("Sprite", pad, {0.0f, look.spriteY, 0.0f}, look.art, look.size);
    auto* hits = picture->AddComponent<engine::Animation>();
    // Here clip is the loop's own variable and hides the parameter, the pad's sound, until the
    // loop ends. The vector is a temporary that lives as long as the loop, so its clips can be
    // moved out.
    for (auto& clip : PadHitClips()) hits->AddClip(std::move(clip));

    // The target is a child of the pad, which already sits at PAD_Y. Subtracting that height puts
    // the ring at TARGET_Y in the kit's own space, in line with the other targets and with the
    // foot of its lane.
    GameObject* target = Picture("TargetObject", pad, {0.0f, LevelKit::TARGET_Y - LevelKit::PAD_Y, TARGET_Z},
                                 "target_ring", {1.0f, 1.0f});
    Picture("TargetBlue", target, {0.0f, 0.0f, -0.01f}, "target_blue", {1.0f, 1.0f});
    BuildHitText(pad, index);
    if (index == 0) BuildPedal(pad);

    // The collider and the three gestures go on before the button component, so they are already
    // on the object when the button is added.
    pad->AddComponent<engine::BoxCollider2D>()->size = PAD_TOUCH_AREA;
    pad->AddComponent<engine::PressGesture>();
    pad->AddComponent<engine::ReleaseGesture>();
    pad->AddComponent<engine::PanGesture>();
    // Index 0 gets the kick's class, index 5 the computer's, and 1 to 4 the plain drum button. All
    // are held as UIDrumButton, so the sound is set in one place below.
    UIDrumButton* button = index == 0   ? pad->AddComponent<UIKickButton>()
                           : index == 5 ? static_cast<UIDrumButton*>(pad->AddComponent<UIComputerButton>())
                                        : pad->AddComponent<UIDrumButton>();
    button->clip = clip;
    return button;
}

// A lane lights up above a pad at each sounding hit. Each clip also clears the other lanes, so a
// flash cut short by the next one never stays lit.
void BuildLanesAndFrameAnimation(GameObject* kit, const LevelKit::Venue& venue) {
    // At depth 0.3 the lanes lie behind the pads, which are at 0, and in front of the rug at 0.4.
    GameObject* lanes = GameObject::Create("Lanes", kit);
    lanes->transform.localPosition = {0.0f, 0.0f, 0.3f};
    for (int i = 0; i < PAD_COUNT; ++i) {
        // The picture is 6 high and centred 3 above the target line, so its lower edge sits on the
        // targets. Changing the height means changing the 3 to half of it. It starts with no
        // alpha, so the lanes are dark until a clip plays.
        Picture("Lane" + std::to_string(i), lanes, {LevelKit::PAD_X[i], LevelKit::TARGET_Y + 3.0f, 0.0f}, "lane_glow",
                {1.3f, 6.0f}, venue.lanes[i].WithAlpha(0.0f));
    }
    auto* frames = kit->AddComponent<engine::Animation>();
    // One clip for each pad, with a colour track for each lane: six pads make six clips of six
    // tracks. The paths start at the kit, which holds the Animation, so renaming "Lanes" or the
    // lane objects breaks them.
    for (int i = 0; i < PAD_COUNT; ++i) {
        auto clip = std::make_shared<AnimationClip>("FrameAnimation" + std::to_string(i));
        for (int j = 0; j < PAD_COUNT; ++j) {
            const std::string path = "Lanes/Lane" + std::to_string(j);
            const Color off = venue.lanes[j].WithAlpha(0.0f);
            if (j == i) {
                clip->AddColor(path, {{0.0f, venue.lanes[j].WithAlpha(0.55f)}, {0.3f, off}});
            } else {
                clip->AddColor(path, {{0.0f, off}, {0.3f, off}});
            }
        }
        frames->AddClip(std::move(clip));
    }
}

void BuildKit(const LevelKit::Venue& venue, const LevelKit::PadClips& padClips) {
    GameObject* kit = GameObject::Create("DrumsGUI");
    // The rug is as wide as the kit: the manager fits the kit to a narrower screen by it.
    Picture("tmpSprite", kit, {0.0f, -4.5f, 0.4f}, "rug", {LevelKit::KIT_WIDTH, 1.0f});
    BuildLanesAndFrameAnimation(kit, venue);
    for (int pad = 0; pad < PAD_COUNT; ++pad) BuildPad(kit, pad, padClips[pad]);
    // The manager and the key input are added last, when the rug, the lanes and all the pads
    // already hang below the kit.
    kit->AddComponent<DrumsGUIManager>();
    kit->AddComponent<PadKeys>();
}

// --- 4. the running displays -----------------------------------------------------------------------

void BuildScoreDisplay() {
    GameObject* gui = GameObject::Create("ScoreGUI");
    gui->transform.localPosition = {0.0f, 0.0f, HUD_Z};
    engine::Text* score =
        UB::Label("Score", gui, {-7.2f, 4.45f, 0.0f}, {"SCORE ", "hud.score"}, 0.4f, YELLOW, TextAnchor::MiddleLeft);
    // A child of the label, so it moves along when the label is placed at the screen's edge. The
    // text is anchored on its left, so the plate is shifted right: it reaches from 0.25 left of
    // the anchor to 3.35 right of it.
    Picture("Plate", score->gameObject(), {1.55f, 0.0f, 0.1f}, "hud_plate", {3.6f, 0.8f});
    UB::PlaceOnScreen(score->gameObject(), HorizontalEdge::TOP, VerticalEdge::LEFT, 0.35f, 1.75f);
    engine::Text* misses =
        UB::Label("Misses", gui, {7.0f, 4.45f, 0.0f}, {"MISSES ", "hud.misses"}, 0.4f, CYAN, TextAnchor::MiddleRight);
    // The mirror of the score's plate: the text grows leftwards from its anchor, so the plate
    // reaches from 2.95 left of it to 0.25 right of it.
    Picture("Plate", misses->gameObject(), {-1.35f, 0.0f, 0.1f}, "hud_plate", {3.2f, 0.8f});
    UB::PlaceOnScreen(misses->gameObject(), HorizontalEdge::TOP, VerticalEdge::RIGHT, 0.35f, 1.75f);
    // Both controllers are added after the two labels exist below this object.
    gui->AddComponent<ScoreController>();
    gui->AddComponent<ScoreGUIController>();
}

// The badges and the warning sit off the middle of the view, over the gap between the hi-hat's
// and the snare drum's lanes, where no venue hangs a prop.
constexpr glm::vec3 COMBO_PLACE{-5.0f, 0.0f, 0.0f};

// Builds one multiplier badge, with the same colour for picture and words. It ends switched off
// and stays hidden until it is activated.
void ComboBadge(GameObject* combo, const char* name, const UB::Words& text, Color color) {
    GameObject* badge = Picture(name, combo, COMBO_PLACE, "combo_badge", {1.5f, 1.5f}, color);
    UB::Label("Label", badge, {0.0f, 0.03f, -0.01f}, text, 0.62f, color);
    auto pop = std::make_shared<AnimationClip>("Pop");
    pop->AddScale("", {{0.0f, {0.4f, 0.4f, 1}}, {0.12f, {1.2f, 1.2f, 1}}, {0.24f, {1, 1, 1}}})
        .AddRotation("", {{0.0f, {0, 0, -25}}, {0.24f, {0, 0, 0}}});
    AddAnimation(badge, pop);
    badge->AddComponent<AnimationOnEnable>();
    badge->SetActive(false);
}

// The three badges share COMBO_PLACE and would cover one another if shown together, so a change of
// multiplier has to hide the old badge. The warning sits 1.05 lower.
void BuildComboDisplay() {
    GameObject* combo = GameObject::Create("Combo");
    ComboBadge(combo, "ComboX2", {"x2", "hud.combo.x2"}, CYAN);
    ComboBadge(combo, "ComboX3", {"x3", "hud.combo.x3"}, MAGENTA);
    ComboBadge(combo, "ComboX5", {"x5", "hud.combo.x5"}, YELLOW);

    GameObject* warning =
        Picture("MissCombo", combo, COMBO_PLACE + glm::vec3(0.0f, -1.05f, 0.0f), "miss_warning", {3.6f, 1.03f});
    UB::Label("Label", warning, {0.25f, 0.03f, -0.01f}, {"MISS STREAK x3", "hud.miss_streak"}, 0.36f, Color::WHITE);
    auto flash = std::make_shared<AnimationClip>("Warn");
    // Stays fully visible for 0.9 seconds and has faded out at 1.3. The clip leaves the object
    // switched on but transparent; its first colour keys bring the white back when it is played
    // again.
    flash->AddScale("", {{0.0f, {0.6f, 0.6f, 1}}, {0.1f, {1.1f, 1.1f, 1}}, {0.2f, {1, 1, 1}}})
        .AddColor("", {{0.0f, Color::WHITE}, {0.9f, Color::WHITE}, {1.3f, CLEAR_WHITE}})
        .AddColor("Label", {{0.0f, Color::WHITE}, {0.9f, Color::WHITE}, {1.3f, CLEAR_WHITE}});
    AddAnimation(warning, flash);
    warning->AddComponent<AnimationOnEnable>();
    warning->SetActive(false);
    combo->AddComponent<ComboController>();
}

// --- 5. the stage chooser and pause popup ------------------------------------------------------------

engine::Text* Title(GameObject* canvas, const std::string& name, const UB::Words& text, Color color, float y) {
    engine::Text* title = UB::Label(name, canvas, {0.0f, y, 0.0f}, text, 0.62f, color);
    title->gameObject()->GetComponent<engine::Outline>()->effectColor = INK;
    return title;
}

void BuildChooseStagePart(GameObject* panel, const UB::Words& levelTitle) {
    GameObject* part = GameObject::Create("ChooseStagePart", panel);
    GameObject* canvas = GameObject::Create("Canvas", part);
    Title(canvas, "Title", {"CHOOSE A STAGE", "stages.title"}, YELLOW, 3.0f);
    // Lies in the same place as the normal title and starts hidden. The two take turns, so showing
    // one means hiding the other.
    Title(canvas, "TitleDemo", {"PICK A STAGE TO WATCH", "stages.title_demo"}, CYAN, 3.0f)
        ->gameObject()
        ->SetActive(false);
    UB::Label("Level", canvas, {0.0f, 2.3f, 0.0f}, levelTitle, 0.34f, CYAN);

    GameObject* stages = GameObject::Create("Stages", part);
    for (int stage = 1; stage <= Constants::GameModel::STAGE_COUNT; ++stage) {
        // Centred on stage 3 for a row of five: the buttons stand at -4.4, -2.2, 0, 2.2 and 4.4. A
        // sixth would land at 6.6, outside the panel's half width of 6.3, so a larger STAGE_COUNT
        // needs a new layout.
        UB::StageButton(stages, stage, {2.2f * static_cast<float>(stage - 3), 0.45f, 0.0f});
    }

    UIBonusesButton* bonuses = UB::BonusesButton(part, {0.0f, -1.9f, -5.0f});
    bonuses->gameObject()->name = "UIBonusesButton";
    UB::Label("Caption", bonuses->gameObject(), {0.0f, -1.05f, -0.01f},
              {"WATCH A VIDEO FOR THIS BONUS", "stages.bonus"}, 0.26f, YELLOW);

    UB::ActionButton("UIMainMenuButton", part, {-4.2f, -2.95f, -1.0f}, Action::MainMenu, {"MENU", "common.menu"}, false,
                     {2.6f, 0.8f});
    // Shares its place with the cancel button below, which starts hidden. As with the two titles,
    // one of the pair must be hidden while the other shows.
    UIButtonClick* demo = UB::ActionButton("UIDemoButton", part, {4.2f, -2.95f, -1.0f}, Action::Demo,
                                           {"DEMO", "stages.demo"}, false, {2.6f, 0.8f});
    // Kept where it is laid out, in the panel's corner.
    demo->gameObject()->AddComponent<ScreenRelativePosition>();
    UB::ActionButton("UICancelDemoButton", part, {4.2f, -2.95f, -1.0f}, Action::DemoBack, {"CANCEL", "common.cancel"},
                     true, {2.6f, 0.8f})
        ->gameObject()
        ->SetActive(false);
    UB::ActionButton("UIBackToPauseButton", part, {-4.6f, 3.0f, -1.0f}, Action::ChoosePopupBack,
                     {"BACK", "common.back"}, false, {2.0f, 0.7f});
}

void BuildUnPausePart(GameObject* panel) {
    GameObject* part = GameObject::Create("UnPausePart", panel);
    GameObject* canvas = GameObject::Create("Canvas", part);
    Title(canvas, "Title", {"PAUSED", "pause.title"}, YELLOW, 2.9f);
    UB::ActionButton("UIResumeButton", part, {0.0f, 1.35f, -1.0f}, Action::Play, {"RESUME", "pause.resume"}, true,
                     MENU_BUTTON);
    UB::ActionButton("UIRepeatButton", part, {0.0f, 0.15f, -1.0f}, Action::RepeatLevel, {"REPEAT", "pause.repeat"},
                     false, MENU_BUTTON);
    UB::ActionButton("UIStagesButton", part, {0.0f, -1.05f, -1.0f}, Action::ShowStages, {"STAGES", "pause.stages"},
                     false, MENU_BUTTON);
    UB::ActionButton("UIMenuButton", part, {0.0f, -2.25f, -1.0f}, Action::MainMenu, {"MENU", "common.menu"}, false,
                     MENU_BUTTON);
    // This part and the free play part start hidden while the stage chooser stays active, so the
    // chooser is what the popup holds unless the parts are switched.
    part->SetActive(false);
}

void BuildFreePlayPart(GameObject* panel) {
    GameObject* part = GameObject::Create("FreePlayPart", panel);
    GameObject* canvas = GameObject::Create("Canvas", part);
    Title(canvas, "Title", {"FREE PLAY", "menu.free_play"}, YELLOW, 3.0f);
    for (int level = 1; level <= Constants::GameModel::LEVEL_COUNT; ++level) {
        // Levels count from 1 at the top, 1.15 apart: five of them stand at 2.0, 0.85, -0.3, -1.45
        // and -2.6. A sixth would be centred at -3.75, nearly on the panel's lower edge at -3.9.
        UB::AudioBackgroundButton(part, level, {-2.2f, 2.0f - 1.15f * static_cast<float>(level - 1), -1.0f});
    }
    UB::ActionButton("UIPlayAudioButton", part, {3.6f, 0.4f, -1.0f}, Action::PlayAudio, {"PLAY", "freeplay.play"}, true,
                     {3.0f, 0.9f});
    UB::ActionButton("UIBackFromAudioButton", part, {3.6f, -1.0f, -1.0f}, Action::BackFromAudio,
                     {"MENU", "common.menu"}, false, {3.0f, 0.9f});
    part->SetActive(false);
}

void BuildChooseStagePausePopup(const UB::Words& levelTitle) {
    const UB::PopupFrame frame = UB::MakePopupFrame("ChooseStagePausePopup", nullptr, CHOOSER_PANEL);
    // Relies on MakePopupFrame naming its panel "FullScreenPopup". The result goes on to the part
    // builders unchecked, here and in BuildEndGamePopup, so the name must stay the same on both
    // sides.
    GameObject* panel = frame.root->Find("FullScreenPopup");
    BuildChooseStagePart(panel, levelTitle);
    BuildUnPausePart(panel);
    BuildFreePlayPart(panel);

    // Outside the panel, so it shows while the popup is closed; a little behind the dimmer, which
    // covers it (and takes its touches) while the popup is open.
    GameObject* pause =
        UB::ButtonObject("UIPauseButton", frame.root, {7.9f, 4.35f, 0.5f}, Art("pause_button").c_str(), {1.2f, 1.2f});
    pause->AddComponent<UIButtonClick>()->buttonClickAction = Action::Pause;
    UB::PlaceOnScreen(pause, HorizontalEdge::TOP, VerticalEdge::RIGHT, 0.25f, 0.25f);

    // The popup's own component comes last, after its three parts and the pause button are in
    // place.
    frame.root->AddComponent<ChooseStagePausePopup>();
}

// --- 6. the end-of-stage popup --------------------------------------------------------------------

struct SummaryRow {
    const char* name;
    const char* caption;
    const char* captionId;
    Color color;
};

// In the order the popup's layout stacks them, top to bottom.
const SummaryRow SUMMARY_ROWS[9] = {{"Score", "SCORE", "summary.score", YELLOW},
                                    {"HighScore", "HIGH SCORE", "scores.high_score", YELLOW},
                                    {"Perfect", "PERFECT", "scores.perfect", YELLOW},
                                    {"Brilliant", "BRILLIANT", "scores.brilliant", CYAN},
                                    {"Good", "GOOD", "scores.good", Color::WHITE},
                                    {"Miss", "MISS", "scores.miss", RED},
                                    {"Combo", "COMBO", "scores.combo", MAGENTA},
                                    {"Bonuses", "no miss bonus", "scores.no_miss_bonus", CYAN},
                                    {"LevelBonus", "LEVEL BONUS", "scores.level_bonus", YELLOW}};

void BuildSummaryRows(GameObject* normal) {
    GameObject* canvas = GameObject::Create("Canvas", normal);
    canvas->transform.localPosition = {-1.65f, 0.05f, -0.5f};
    // Scales the whole canvas, so sizes below are multiplied by 0.0118: text of size 30 comes out
    // about 0.35 high, and a bar of 700 by 44 about 8.3 by 0.5 world units.
    canvas->transform.localScale = glm::vec3(CANVAS_SCALE);
    // All nine rows are created at height 0, on top of one another, and are spread out later by
    // the popup's layout. The order of the table therefore matters, not any position given here.
    for (const SummaryRow& row : SUMMARY_ROWS) {
        // The row's own label is its caption; "Number" its value. Positions are canvas units.
        engine::Text* caption = UB::Label(row.name, canvas, {-330.0f, 0.0f, 0.0f}, {row.caption, row.captionId}, 30.0f,
                                          Color::WHITE, TextAnchor::MiddleLeft);
        GameObject* object = caption->gameObject();
        // The number hangs below the caption, which starts at -330, so 660 puts its right edge at
        // 330. The bar is centred at 0 on the canvas and reaches from -350 to 350, leaving a
        // margin of 20 at both ends.
        UB::Label("Number", object, {660.0f, 0.0f, 0.0f}, "0", 32.0f, row.color, TextAnchor::MiddleRight);
        Picture("Bar", object, {330.0f, 0.0f, 10.0f}, "row_bar", {700.0f, 44.0f});
    }
}

void BuildSummaryTitles(GameObject* normal) {
    GameObject* title = GameObject::Create("Title", normal);
    title->transform.localPosition = {0.0f, 3.75f, -0.5f};
    GameObject* passed = Picture("Passed", title, {0.0f, 0.0f, 0.0f}, "title_ribbon", {6.0f, 1.2f});
    UB::Label("Label", passed, {0.0f, 0.1f, -0.01f}, {"STAGE PASSED!", "summary.passed"}, 0.55f, YELLOW)
        ->gameObject()
        ->GetComponent<engine::Outline>()
        ->effectColor = INK;
    GameObject* failed = Picture("Failed", title, {0.0f, 0.0f, 0.0f}, "title_ribbon_failed", {6.0f, 1.2f});
    UB::Label("Label", failed, {0.0f, 0.1f, -0.01f}, {"STAGE FAILED", "summary.failed"}, 0.55f, Color::WHITE);
    // Both ribbons lie in the same place; the passed one is left active, so a lost stage has to
    // switch the two.
    failed->SetActive(false);
}

void BuildSummaryButtons(GameObject* normal) {
    // Stacked: a lost stage has no "Next"; "Repeat" then takes its place and "ChooseStage" moves up.
    GameObject* back = GameObject::Create("Back", normal);
    back->transform.localPosition = {4.3f, -0.3f, -1.0f};
    UB::ActionButton("Next", back, {0.0f, 1.2f, 0.0f}, Action::NextStage, {"NEXT", "summary.next"}, true, {3.2f, 0.9f});
    UB::ActionButton("Repeat", back, {0.0f, 0.0f, 0.0f}, Action::RepeatLevel, {"REPEAT", "pause.repeat"}, false,
                     {3.2f, 0.9f});
    UB::ActionButton("ChooseStage", back, {0.0f, -1.2f, 0.0f}, Action::BackToStages, {"STAGES", "pause.stages"}, false,
                     {3.2f, 0.9f});
    // Placed below "Normal" and not below "Back", so it keeps its place when the three stacked
    // buttons close up.
    UB::ActionButton("UIMainMenuButton", normal, {4.3f, -3.25f, -1.0f}, Action::MainMenu, {"MENU", "common.menu"},
                     false, {3.2f, 0.8f});
}

// The closing screen, a sibling of "Normal" and not a part of it, so that the whole summary can be
// switched off while this is shown. It starts hidden.
void BuildCongratulation(GameObject* panel) {
    GameObject* part = GameObject::Create("EndEndGame", panel);
    part->transform.localPosition = {0.0f, 0.0f, -0.5f};
    Picture("Trophy", part, {0.0f, 1.1f, 0.0f}, "trophy", {2.6f, 2.8f});
    Title(part, "Title", {"YOU ROCKED EVERY STAGE!", "summary.tour_done.title"}, YELLOW, 3.55f);
    UB::Label("Text", part, {0.0f, -0.95f, 0.0f},
              {"Five venues, twenty-five stages: the tour is done.", "summary.tour_done.text"}, 0.38f, CYAN);
    UB::ActionButton("UIContinueButton", part, {0.0f, -2.6f, -0.5f}, Action::EndGameNext,
                     {"CONTINUE", "summary.continue"}, true, {3.4f, 0.9f});
    part->SetActive(false);
}

// The band jumps in from below on a won stage, then bobs to the music.
void BuildCharacters(GameObject* panel) {
    GameObject* characters = GameObject::Create("Characters", panel);
    characters->transform.localPosition = {0.0f, 0.0f, -1.0f};
    // Outside the panel's frame, in the strips a 16:9 view leaves on either side, with room for
    // the squash of their landing.
    const glm::vec3 drummer{-7.8f, -1.7f, 0.0f};
    // At 2.1 wide, the bassist's inner edge lies at 6.8; widened to 1.1 on landing it comes in to
    // about 6.7, still clear of the panel's half width of 6.4. A wider picture or panel needs this
    // checked again.
    const glm::vec3 bassist{7.85f, -1.7f, 0.0f};
    Picture("Drummer", characters, drummer, "character_drummer", {1.95f, 2.65f});
    Picture("Bassist", characters, bassist, "character_bassist", {2.1f, 2.65f});

    // Offsets added to the resting places: the start of the jump, 6 units down, and its highest
    // point, 0.45 above the rest.
    const glm::vec3 below{0.0f, -6.0f, 0.0f};
    const glm::vec3 over{0.0f, 0.45f, 0.0f};
    auto enter = std::make_shared<AnimationClip>("Enter");
    // The drummer jumps at once and lands at 0.55 seconds; the bassist waits 0.15 and lands at
    // 0.7. Both are stretched at the top, squashed on landing and back in shape 0.15 seconds
    // later. The scale has to end at 1 here, because the idle clip doesn't key it and would keep a
    // leftover squash.
    enter
        ->AddPosition("Drummer",
                      {{0.0f, drummer + below}, {0.35f, drummer + over, KeyInterpolation::EaseInOut}, {0.55f, drummer}})
        .AddPosition("Bassist", {{0.0f, bassist + below},
                                 {0.15f, bassist + below},
                                 {0.5f, bassist + over, KeyInterpolation::EaseInOut},
                                 {0.7f, bassist}})
        .AddScale("Drummer", {{0.35f, {0.9f, 1.1f, 1}}, {0.55f, {1.1f, 0.9f, 1}}, {0.7f, {1, 1, 1}}})
        .AddScale("Bassist", {{0.5f, {0.9f, 1.1f, 1}}, {0.7f, {1.1f, 0.9f, 1}}, {0.85f, {1, 1, 1}}});
    auto idle = std::make_shared<AnimationClip>("Idle", WrapMode::Loop);
    // The two bob in opposite phase, one up while the other is down. First and last keys are
    // equal, so the 0.6 second loop has no jump where it starts over.
    idle->AddPosition("Drummer", {{0.0f, drummer}, {0.3f, drummer + glm::vec3(0, 0.12f, 0)}, {0.6f, drummer}})
        .AddPosition(
            "Bassist",
            {{0.0f, bassist + glm::vec3(0, 0.12f, 0)}, {0.3f, bassist}, {0.6f, bassist + glm::vec3(0, 0.12f, 0)}});
    auto* animator = characters->AddComponent<engine::Animator>();
    // The third argument names the state that follows: the entrance plays once and leads to
    // "Idle", which loops and names no successor.
    animator->AddState("Enter", enter, "Idle");
    animator->AddState("Idle", idle);
    characters->SetActive(false);
}

void BuildEndGamePopup() {
    const UB::PopupFrame frame = UB::MakePopupFrame("EndGamePopup", nullptr, SUMMARY_PANEL);
    GameObject* panel = frame.root->Find("FullScreenPopup");
    // Titles, rows and buttons share this parent, so the summary can be shown or hidden as one
    // against the congratulation.
    GameObject* normal = GameObject::Create("Normal", panel);
    BuildSummaryTitles(normal);
    BuildSummaryRows(normal);
    BuildSummaryButtons(normal);
    BuildCongratulation(panel);
    BuildCharacters(panel);
    auto* popup = frame.root->AddComponent<EndGamePopup>();
    // The sounds are set after AddComponent has returned, so the popup's constructor can't use
    // them.
    popup->winSound = engine::AudioClip::Load("Resources/Sounds/WinSound");
    popup->loseSound = engine::AudioClip::Load("Resources/Sounds/LoseSound");
}

}  // namespace

// --- 7. the scene ------------------------------------------------------------------------------------

GameObject* LevelKit::Picture(const std::string& name, GameObject* parent, glm::vec3 position, const std::string& art,
                              glm::vec2 size, Color color) {
    GameObject* object = UB::Picture(name, parent, position, art.c_str(), size);
    object->GetComponent<engine::SpriteRenderer>()->color = color;
    return object;
}

// A picture with the same collider and gestures as a drum pad. It reacts to nothing by itself: the
// caller adds the component that handles the gestures. The touch area is separate from the
// picture's size, so a small prop can be made easy to hit.
GameObject* LevelKit::TappableProp(const std::string& name, GameObject* parent, glm::vec3 position,
                                   const std::string& art, glm::vec2 size, glm::vec2 touchArea) {
    GameObject* object = Picture(name, parent, position, art, size);
    object->AddComponent<engine::BoxCollider2D>()->size = touchArea;
    object->AddComponent<engine::PressGesture>();
    object->AddComponent<engine::ReleaseGesture>();
    object->AddComponent<engine::PanGesture>();
    return object;
}

engine::Animation* LevelKit::AddAnimation(GameObject* object, std::shared_ptr<AnimationClip> clip,
                                          bool playAutomatically) {
    auto* animation = object->AddComponent<engine::Animation>();
    animation->AddClip(std::move(clip));
    animation->playAutomatically = playAutomatically;
    return animation;
}

GameObject* LevelKit::LoudSpeaker(const std::string& name, GameObject* parent, glm::vec3 position,
                                  const std::string& artFolder, glm::vec2 size, float beatSeconds) {
    // The folder is joined to the file name as it is, so artFolder must end with a slash.
    GameObject* speaker = Picture(name, parent, position, artFolder + "speaker", size);
    // The cones scale with the box. For a speaker of 2 by 3, the woofer is 1.24 across and sits
    // 0.42 below the middle; the tweeter, the same picture at half the size, sits 0.81 above it.
    const float cone = size.x * 0.62f;
    Picture("Woofer", speaker, {0.0f, -size.y * 0.14f, -0.01f}, artFolder + "speaker_woofer", {cone, cone});
    Picture("Tweeter", speaker, {0.0f, size.y * 0.27f, -0.01f}, artFolder + "speaker_woofer",
            {cone * 0.5f, cone * 0.5f});
    const float beat = beatSeconds;
    auto pump = std::make_shared<AnimationClip>(name + "Beat", WrapMode::Loop);
    // One loop lasts one beat. With a beat of 0.5 seconds the woofer is widest at 0, at rest from
    // 0.175 and wide again at 0.5, while the tweeter peaks between the beats at 0.25. beatSeconds
    // must be above 0, or all the keys fall on the same moment.
    pump->AddScale("Woofer", {{0.0f, {1.14f, 1.14f, 1}}, {beat * 0.35f, {1, 1, 1}}, {beat, {1.14f, 1.14f, 1}}})
        .AddScale("Tweeter", {{0.0f, {1, 1, 1}}, {beat * 0.5f, {1.18f, 1.18f, 1}}, {beat, {1, 1, 1}}});
    AddAnimation(speaker, pump);
    return speaker;
}

GameObject* LevelKit::HangingBeam(const std::string& name, GameObject* parent, glm::vec3 position,
                                  const std::string& beamArt, glm::vec2 beamSize, Color color) {
    // The container sits at the hanging point and the beam is moved down by half its height, so
    // its top edge stays on that point: a beam 6 high is centred 3 below. Turning the container
    // swings the beam about its upper end.
    GameObject* container = GameObject::Create(name, parent);
    container->transform.localPosition = position;
    Picture("Beam", container, {0.0f, -beamSize.y / 2.0f, 0.5f}, beamArt, beamSize, color);
    return container;
}

// Stores the builder under a name, which the note pool refers to. Register calls this for every
// venue, so the same name is registered again with the same builder.
void LevelKit::RegisterNoteTemplate() { engine::Templates::Register(NOTE_TEMPLATE, BuildNote); }

void LevelKit::Register(const Venue& venue) {
    RegisterNoteTemplate();
    // The lambda keeps its own copy of the venue. The scene is built later, when the caller's
    // Venue may be gone, so capturing a reference would leave it dangling.
    engine::SceneManager::Register(venue.sceneName, venue.buildIndex, [venue](engine::Scene&) { Build(venue); });
}

// Loads the pad sounds and the song, then hands them to BuildObjects, which takes the clips from
// its caller and so can also be run with others.
void LevelKit::Build(const Venue& venue) {
    PadClips padClips;
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        padClips[pad] = engine::AudioClip::Load(engine::Log::Cat("Resources/Sounds/", PAD_SOUNDS[pad]));
    }
    const std::string song(Constants::SongNames::OfLevel(venue.level));
    BuildObjects(
        venue, engine::AudioClip::Load(engine::Log::Cat("Audio/Music/", MidiPlayer::GetInitString(song, venue.level))),
        padClips);
    HeadlessDemo::AddIfAsked(venue.sceneName);
}

void LevelKit::BuildObjects(const Venue& venue, std::shared_ptr<engine::AudioClip> song, const PadClips& padClips) {
    engine::Camera::Create()->backgroundColor = venue.background;
    engine::GameObject::Create("IndependentTime")->AddComponent<IndependentTime>();

    // The props hang below the level controller, which finds them by path; the controller itself
    // is added last, once the pads it asks the chart to bind exist.
    GameObject* level = GameObject::Create(venue.controllerName);
    // Optional: a venue without a props function gets an empty level object, which its controller
    // can still be added to.
    if (venue.buildProps) venue.buildProps(level);

    BuildKit(venue, padClips);
    GameObject::Create("NotesController")->AddComponent<NotesController>();
    auto* pool = GameObject::Create("NotePool")->AddComponent<ObjectPooler>();
    // The pool names its template, so RegisterNoteTemplate must have run before notes are made.
    // Both fields are set after AddComponent, so the pool can't read them in its constructor.
    pool->pooledObject = NOTE_TEMPLATE;
    pool->initPoolSize = 24;

    BuildScoreDisplay();
    BuildComboDisplay();

    UB::MakeCountdown(nullptr, {0.0f, 0.8f, COUNTDOWN_Z});
    UB::MakeInfoPopup();
    // The level and stage label is one of the running displays: it lies below the popups, whose
    // dimmers cover it, not in front of them with the rest of the settings panel.
    SettingsPanel* settings = UB::MakeSettingsPanel();
    if (GameObject* label = settings->gameObject()->Find("InfoPanel")) {
        // The panel lies at SettingsPanel::DEPTH, and the label's depth counts from there.
        // Subtracting it cancels the panel's own: whatever DEPTH is, the sum comes out at HUD_Z.
        // Without an "InfoPanel" nothing is moved.
        label->transform.localPosition.z = HUD_Z - SettingsPanel::DEPTH;
    }
    // The venue's own level line stays when the language's file has no title for its level.
    BuildChooseStagePausePopup({venue.title, engine::Log::Cat("level.title.", venue.level)});
    BuildEndGamePopup();

    // Also optional. Without a controller the song has no taker and is released when this method
    // ends; with one it is moved over, as nothing here uses it afterwards.
    LevelsController* controller = venue.addController ? venue.addController(level) : nullptr;
    if (controller) controller->levelAudio = std::move(song);
}
