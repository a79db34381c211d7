#include "src/input/pad_key_hint.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/outline.h"
#include "engine/render/text.h"
#include "src/input/pad_keys.h"
#include "src/input/ui_drum_button.h"

namespace {

// Phones and tablets have no keyboard to hint at.
#if defined(__ANDROID__)
constexpr bool KEYBOARD_DEVICE = false;
#else
constexpr bool KEYBOARD_DEVICE = true;
#endif

}  // namespace

void PadKeyHint::Awake() {
    pad = GetComponent<UIDrumButton>();
    engine::GameObject* child = engine::GameObject::Create(CHILD_NAME, gameObject());
    child->transform.localPosition = {0.0f, LOCAL_Y, LOCAL_Z};
    auto* text = child->AddComponent<engine::Text>();
    text->fontSize = FONT_SIZE;
    text->color = COLOR;
    auto* outline = child->AddComponent<engine::Outline>();
    outline->effectColor = {0.05f, 0.03f, 0.1f, 0.85f};
    outline->effectDistance = {0.035f, 0.035f};
    label = text;
    child->SetActive(false);
}

void PadKeyHint::Start() {
    // The keyboard component of the scene sits on the kit, built after the pads.
    keys = engine::FindObjectOfType<PadKeys>();
}

const char* PadKeyHint::Wanted() const {
    if (!KEYBOARD_DEVICE || !keys || !pad || engine::Input::TouchInUse()) return "";
    const PadKeys* padKeys = keys.Get();
    if (!padKeys->isActiveAndEnabled()) return "";
    // A pad switched off (a lane the chart never uses) cannot be played from its key either.
    const auto* area = pad.Get()->GetComponent<engine::Collider2D>();
    if (area && !area->enabled()) return "";
    const int id = pad.Get()->id;
    if (id < 0 || id >= PAD_COUNT) return "";
    return engine::Input::KeyName(padKeys->keys[static_cast<size_t>(id)]);
}

const char* PadKeyHint::Shown() const {
    const engine::Text* text = label.Get();
    return text && text->gameObject()->activeSelf() ? text->text.c_str() : "";
}

void PadKeyHint::LateUpdate() {
    engine::Text* text = label.Get();
    if (!text) return;
    const char* wanted = Wanted();
    const bool show = *wanted != '\0';
    if (show && text->text != wanted) text->text = wanted;
    if (text->gameObject()->activeSelf() != show) text->gameObject()->SetActive(show);
}
