// FocusRing: the mark round the control that has the keyboard focus: a bright cyan frame inside a
// soft magenta glow, pulsing gently, in the neon style of the buttons. Drawn with eight stretched
// bars (four lines, four glows), so its lines keep one thickness round a button of any shape.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/bounds.h"
#include "engine/render/sprite_renderer.h"

class FocusRing : public engine::Component {
public:
    static constexpr float LINE = 0.07f;   // world units
    static constexpr float GLOW = 0.2f;
    static constexpr float MARGIN = 0.1f;  // between the control's area and the line
    // In front of the control it marks.
    static constexpr float LIFT = 0.4f;

    // Frames `area`; the ring shows until Hide().
    void Show(const engine::Bounds& area);
    void Hide();
    bool Shown() const { return shown; }
    // The area last framed.
    const engine::Bounds& Framed() const { return framed; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Place(int first, glm::vec2 centre, glm::vec2 half, float thickness, float z);

    std::array<engine::Ref<engine::SpriteRenderer>, 8> bars;
    engine::Bounds framed;
    bool shown = false;
};
