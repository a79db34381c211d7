#include "src/screens/focus_ring.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/color.h"

namespace {
constexpr const char* BAR_SPRITE = "sprites/ui/focus_bar";
constexpr float PULSE_SPEED = 5.0f;  // radians per second
// The interface's cyan and magenta.
constexpr engine::Color LINE_COLOR = engine::Color::FromHex(0x20e3ff);
constexpr engine::Color GLOW_COLOR = engine::Color::FromHex(0xff2bd6);
}  // namespace

void FocusRing::Awake() {
    for (size_t i = 0; i < bars.size(); ++i) {
        engine::GameObject* bar = engine::GameObject::Create(i < 4 ? "Glow" : "Line", gameObject());
        auto* renderer = bar->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(BAR_SPRITE);
        bars[i] = renderer;
    }
    Hide();
}

void FocusRing::Place(int first, glm::vec2 centre, glm::vec2 half, float thickness, float z) {
    // Top, bottom, left, right; the top and bottom bars run over the corners.
    const glm::vec3 at[4] = {{centre.x, centre.y + half.y, z},
                             {centre.x, centre.y - half.y, z},
                             {centre.x - half.x, centre.y, z},
                             {centre.x + half.x, centre.y, z}};
    const glm::vec2 size[4] = {{half.x * 2.0f + thickness, thickness},
                               {half.x * 2.0f + thickness, thickness},
                               {thickness, half.y * 2.0f - thickness},
                               {thickness, half.y * 2.0f - thickness}};
    for (int i = 0; i < 4; ++i) {
        engine::SpriteRenderer* bar = bars[static_cast<size_t>(first + i)].Get();
        if (!bar) continue;
        bar->gameObject()->transform.SetPosition(at[i]);
        bar->size = size[i];
    }
}

void FocusRing::Show(const engine::Bounds& area) {
    framed = area;
    shown = true;
    const glm::vec2 centre(area.center);
    const glm::vec2 half = glm::vec2(area.extents()) + glm::vec2(MARGIN + LINE * 0.5f);
    const float z = area.center.z - LIFT;
    Place(0, centre, half + glm::vec2((GLOW - LINE) * 0.5f), GLOW, z + 0.01f);
    Place(4, centre, half, LINE, z);
    for (auto& bar : bars) {
        if (bar) bar->gameObject()->SetActive(true);
    }
    Update();
}

void FocusRing::Hide() {
    shown = false;
    for (auto& bar : bars) {
        if (bar) bar->gameObject()->SetActive(false);
    }
}

void FocusRing::Update() {
    if (!shown) return;
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::unscaledTime) * PULSE_SPEED);
    for (size_t i = 0; i < bars.size(); ++i) {
        engine::SpriteRenderer* bar = bars[i].Get();
        if (!bar) continue;
        bar->color = i < 4 ? GLOW_COLOR.WithAlpha(0.4f + 0.25f * pulse) : LINE_COLOR.WithAlpha(0.8f + 0.2f * pulse);
    }
}
