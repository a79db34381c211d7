/*
 * Builds the first gallery page by hand: a camera, a backdrop, a heading and a grid of six titled
 * cells, each showing one engine feature. Small helpers create the sprites, texts and cells, and
 * each builder parents its content to its own cell, so positions inside it are relative to the
 * cell's centre. The interactive cells connect gestures or the slider to a text through callbacks
 * that hold Refs and check them before use. When the page is complete, the scene is handed on for
 * the further pages.
 */
#include "src/scenes/gallery_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/circle_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/animation.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/slider.h"
#include "src/scenes/building_blocks_gallery.h"

using namespace engine;

namespace {

const Color MAGENTA = Color::FromHex(0xff2bd6);
const Color CYAN = Color::FromHex(0x20e3ff);
const Color YELLOW = Color::FromHex(0xffe03a);
const Color INK = Color::FromHex(0x0e0a1c);

// Where the six cells of the gallery sit.
constexpr float COLUMN_X[3] = {-5.9f, 0.0f, 5.9f};
// Row 0 is the upper one. With panels of 5.6 by 3.7, these positions leave a gap of 0.3 between
// columns (5.9 - 5.6) and 0.4 between rows (4.1 - 3.7), so a larger panel needs new positions too.
constexpr float ROW_Y[2] = {1.55f, -2.55f};

// The position is local to the parent; with a null parent the object stands at the root and the
// position is in world space.
GameObject* MakeSprite(const char* name, const char* path, GameObject* parent, glm::vec3 position,
                       int sortingOrder = 0) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = position;
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(path);
    renderer->sortingOrder = sortingOrder;
    return object;
}

Text* MakeText(const char* name, const std::string& content, GameObject* parent, glm::vec3 position, float size,
               Color color, TextAnchor alignment = TextAnchor::MiddleCenter, Color outlineColor = INK) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = position;
    auto* text = object->AddComponent<Text>();
    text->text = content;
    text->fontSize = size;
    text->color = color;
    text->alignment = alignment;
    // Sprites on this page use orders from -10 to 3, so 5 keeps text in front of them. A caller
    // can raise it afterwards through the returned pointer.
    text->sortingOrder = 5;
    auto* outline = object->AddComponent<Outline>();
    outline->effectColor = outlineColor;
    outline->effectDistance = {0.04f, 0.04f};
    return text;
}

// The column must be 0 to 2 and the row 0 or 1, as both index the position tables unchecked. The
// panel's order of -5 puts it between the backdrop at -10 and content at 0 or above.
GameObject* MakeCell(const char* name, const char* title, int column, int row) {
    GameObject* cell = GameObject::Create(name);
    cell->transform.localPosition = {COLUMN_X[column], ROW_Y[row], 0.0f};
    GameObject* panel = MakeSprite("Panel", "sprites/panel", cell, {0.0f, 0.0f, 0.0f}, -5);
    panel->GetComponent<SpriteRenderer>()->size = {5.6f, 3.7f};
    MakeText("Title", title, cell, {0.0f, 1.5f, 0.0f}, 0.36f, CYAN);
    return cell;
}

void BuildSprites() {
    GameObject* cell = MakeCell("Sprites", "Sprites", 0, 0);
    const char* pads[3] = {"sprites/pad_kick", "sprites/pad_snare", "sprites/pad_hihat"};
    for (int i = 0; i < 3; ++i) {
        // The three pads land at x = -1.7, 0 and 1.7.
        GameObject* pad = MakeSprite("Pad", pads[i], cell, {-1.7f + 1.7f * static_cast<float>(i), 0.45f, 0.0f});
        pad->transform.localScale = glm::vec3(0.8f);
    }
    MakeSprite("Faded", "sprites/star", cell, {-1.8f, -0.95f, 0.0f})->GetComponent<SpriteRenderer>()->color =
        YELLOW.WithAlpha(0.35f);
    MakeSprite("Tinted", "sprites/star", cell, {-0.6f, -0.95f, 0.0f})->GetComponent<SpriteRenderer>()->color = MAGENTA;
    GameObject* mirrored = MakeSprite("Mirrored", "sprites/note", cell, {0.6f, -0.95f, 0.0f});
    // Flipping happens in the renderer and leaves the transform alone, unlike the rotated note
    // next to it, which turns its transform by 30 degrees about z.
    mirrored->GetComponent<SpriteRenderer>()->flipX = true;
    GameObject* rotated = MakeSprite("Rotated", "sprites/note", cell, {1.8f, -0.95f, 0.0f});
    rotated->transform.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
}

void BuildAnimation() {
    GameObject* cell = MakeCell("AnimationCell", "Animation", 1, 0);
    GameObject* star = MakeSprite("Star", "sprites/star", cell, {0.0f, 0.1f, 0.0f}, 1);
    // The spark is a child of the star, so it follows the star's movement, turning and scaling
    // without position keys of its own.
    GameObject* spark = MakeSprite("Spark", "sprites/spark", star, {0.55f, 0.55f, 0.0f}, 2);
    spark->GetComponent<SpriteRenderer>()->color = CYAN;

    // An empty path animates the object that holds the Animation, and "Spark" names its child, so
    // renaming that child means changing the track as well. For a smooth loop the keys at 2
    // seconds match those at 0: same place, scale and colour, and -360 degrees looks like 0. The
    // spark is on from 0 to 0.5 and from 1 to 1.5, and off in between.
    auto clip = std::make_shared<AnimationClip>("Dance", WrapMode::Loop);
    clip->AddPosition("", {{0.0f, {-1.4f, 0.1f, 0.0f}},
                           {1.0f, {1.4f, 0.1f, 0.0f}, KeyInterpolation::EaseInOut},
                           {2.0f, {-1.4f, 0.1f, 0.0f}}})
        .AddRotation("", {{0.0f, {0, 0, 0}}, {2.0f, {0, 0, -360}}})
        .AddScale(
            "",
            {{0.0f, {1, 1, 1}}, {0.5f, {1.3f, 1.3f, 1}}, {1.0f, {1, 1, 1}}, {1.5f, {1.3f, 1.3f, 1}}, {2.0f, {1, 1, 1}}})
        .AddColor("", {{0.0f, YELLOW}, {1.0f, MAGENTA}, {2.0f, YELLOW}})
        .AddActive("Spark", {{0.0f, true}, {0.5f, false}, {1.0f, true}, {1.5f, false}});
    auto* animation = star->AddComponent<Animation>();
    animation->AddClip(clip);
    animation->playAutomatically = true;
    // The length comes from the clip, whose last keys sit at 2 seconds, so the caption reads "2
    // s". The cast drops any fraction, so a 2.5 second clip would also read "2 s".
    MakeText("Caption", "clip 'Dance', " + std::to_string(static_cast<int>(clip->length())) + " s, loop", cell,
             {0.0f, -1.3f, 0.0f}, 0.26f, Color::WHITE);
}

void BuildParticles() {
    GameObject* cell = MakeCell("ParticlesCell", "Particles", 2, 0);
    GameObject* emitter = GameObject::Create("Emitter", cell);
    emitter->transform.localPosition = {0.0f, -0.6f, 0.0f};
    auto* particles = emitter->AddComponent<ParticleSystem>();
    particles->sprite = Sprite::Load("sprites/spark");
    particles->rate = 60.0f;
    particles->speed = {1.4f, 2.6f};
    particles->spread = 35.0f;
    particles->gravity = {0.0f, -1.2f};
    particles->spin = {-180.0f, 180.0f};
    particles->lifetime = {0.8f, 1.3f};
    particles->startColor = YELLOW;
    // Ending at alpha 0 lets each particle fade away instead of vanishing at the end of its life.
    particles->endColor = MAGENTA.WithAlpha(0.0f);
    particles->startSize = 0.45f;
    particles->endSize = 0.15f;
    particles->sortingOrder = 2;

    GameObject* button = MakeSprite("EmissionButton", "sprites/button", cell, {0.0f, -1.25f, 0.0f}, 3);
    button->transform.localScale = {0.75f, 0.75f, 1.0f};
    // The collider gives the press gesture an area to hit.
    button->AddComponent<BoxCollider2D>();
    auto* press = button->AddComponent<PressGesture>();
    Text* label = MakeText("Label", "emission on", button, {0.0f, 0.03f, 0.0f}, 0.4f, Color::WHITE);
    label->sortingOrder = 6;
    // The callback can outlive the objects it uses, so it captures Refs, which test false once
    // their target is gone, instead of the raw pointers.
    Ref<ParticleSystem> system(particles);
    Ref<Text> caption(label);
    press->Pressed.Add([system, caption](PressGesture*) {
        if (!system || !caption) return;
        if (system->isEmitting()) {
            system->Stop();
        } else {
            system->Play();
        }
        // The state is read again after the switch, so the caption shows what the system really
        // does, not what was requested.
        caption->text = system->isEmitting() ? "emission on" : "emission off";
    });
}

void BuildTexts() {
    GameObject* cell = MakeCell("Texts", "Texts", 0, 1);
    // The anchor decides which way a text grows: this one starts at x = -2.5 and runs right, the
    // next ends at 2.5 and runs left, so both edges stay inside the panel's half width of 2.8.
    MakeText("Left", "left aligned", cell, {-2.5f, 0.85f, 0.0f}, 0.3f, MAGENTA, TextAnchor::MiddleLeft);
    MakeText("Right", "right aligned", cell, {2.5f, 0.4f, 0.0f}, 0.3f, YELLOW, TextAnchor::MiddleRight);
    MakeText("Big", "PERFECT!", cell, {0.0f, -0.2f, 0.0f}, 0.62f, YELLOW, TextAnchor::MiddleCenter, MAGENTA);
    Text* wrapped = MakeText("Wrapped", "A wrapped paragraph keeps to the width of its box, line after line.", cell,
                             {0.0f, -1.15f, 0.0f}, 0.22f, Color::WHITE);
    // The box sets the width at which the text wraps; 4.6 leaves a margin inside the 5.6 panel.
    wrapped->gameObject()->AddComponent<RectTransform>()->size = {4.6f, 0.9f};
}

void BuildSlider() {
    GameObject* cell = MakeCell("SliderCell", "Slider", 1, 1);
    GameObject* object = MakeSprite("Slider", "sprites/slider_track", cell, {0.0f, 0.0f, 0.0f}, 1);
    object->GetComponent<SpriteRenderer>()->size = {4.0f, 0.4f};
    GameObject* fill = MakeSprite("Fill", "sprites/slider_fill", object, {0.0f, 0.0f, 0.0f}, 2);
    fill->GetComponent<SpriteRenderer>()->size = {4.0f, 0.24f};
    GameObject* knob = MakeSprite("Handle", "sprites/slider_knob", object, {0.0f, 0.0f, 0.0f}, 3);
    auto* slider = object->AddComponent<Slider>();
    // The travel is 0.2 shorter than the 4.0 track, which keeps the handle's centre off the
    // track's very ends.
    slider->length = 3.8f;
    slider->handle = knob;
    slider->fill = fill->GetComponent<SpriteRenderer>();

    Text* readout = MakeText("Value", "volume 60%", cell, {0.0f, -0.8f, 0.0f}, 0.34f, Color::WHITE);
    Ref<Text> ref(readout);
    slider->onValueChanged.Add([ref](float value) {
        // Rounding gives the nearest percent: 0.756 becomes 76, where a plain cast would show 75.
        if (ref) ref->text = "volume " + std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%";
    });
    // The value is set last, once the handle, the fill and the listener are connected, so that
    // they can all follow it.
    slider->SetValue(0.6f);
}

void BuildGestures() {
    GameObject* cell = MakeCell("Gestures", "Press, drag, release", 2, 1);
    Text* status = MakeText("Status", "touch a pad", cell, {0.0f, -1.35f, 0.0f}, 0.26f, Color::WHITE);
    Ref<Text> statusRef(status);
    const char* pads[2] = {"sprites/pad_kick", "sprites/pad_snare"};
    const char* names[2] = {"Kick", "Snare"};
    for (int i = 0; i < 2; ++i) {
        // The pads start at x = -1 and 1. The order 1 + i keeps the snare in front when one is
        // dragged over the other.
        GameObject* pad =
            MakeSprite(names[i], pads[i], cell, {-1.0f + 2.0f * static_cast<float>(i), 0.1f, 0.0f}, 1 + i);
        pad->AddComponent<CircleCollider2D>()->radius = 0.85f;
        auto* press = pad->AddComponent<PressGesture>();
        auto* release = pad->AddComponent<ReleaseGesture>();
        auto* pan = pad->AddComponent<PanGesture>();
        // The clip shrinks the pad to 0.85 and is back at full size after 0.2 seconds, so a press
        // leaves no lasting change in scale. Play finds it by the name "Hit", which must match the
        // one given here.
        auto hit = std::make_shared<AnimationClip>("Hit");
        hit->AddScale("", {{0.0f, {1, 1, 1}}, {0.06f, {0.85f, 0.85f, 1}}, {0.2f, {1, 1, 1}}});
        auto* animation = pad->AddComponent<Animation>();
        animation->AddClip(hit);

        // Each callback keeps its own copy of the name, since this variable ends with the loop
        // pass while the callbacks live on.
        const std::string name = names[i];
        Ref<Animation> anim(animation);
        press->Pressed.Add([anim, statusRef, name](PressGesture*) {
            if (anim) anim->Play("Hit");
            if (statusRef) statusRef->text = "pressed " + name;
        });
        pan->Panned.Add([statusRef, name](PanGesture* g) {
            // The drag is added step by step to the local position, so the pad stays where it is
            // dropped; nothing here moves it back.
            g->transform()->localPosition += g->LocalDeltaPosition();
            if (statusRef) statusRef->text = "dragging " + name;
        });
        release->Released.Add([statusRef, name](ReleaseGesture* g) {
            if (!statusRef) return;
            // The hit result at the moment of release picks the ending: "released Kick on it" or
            // "released Kick outside".
            statusRef->text = "released " + name + (g->GetTargetHitResult().Is2DHit() ? " on it" : " outside");
        });
    }
}

}  // namespace

void GalleryScene::Build(Scene& scene) {
    (void)scene;
    Camera::Create()->backgroundColor = Color::FromHex(0x07060f);
    // The backdrop lies behind everything else on the page, both by its depth of 10 and by having
    // the lowest sorting order.
    GameObject* backdrop = MakeSprite("Backdrop", "sprites/gallery_backdrop", nullptr, {0.0f, 0.0f, 10.0f}, -10);
    backdrop->GetComponent<SpriteRenderer>()->size = {20.0f, 10.0f};
    MakeText("Heading", "Drumfall gallery", nullptr, {0.0f, 4.3f, 0.0f}, 0.7f, MAGENTA, TextAnchor::MiddleCenter,
             Color::FromHex(0x2a0a4a));
    BuildSprites();
    BuildAnimation();
    BuildParticles();
    BuildTexts();
    BuildSlider();
    BuildGestures();
    BuildingBlocksGallery::Build(scene);
}
