// PadKeys: keyboard play for players without a touch screen. Each pad key held down is a finger of
// its own on the centre of that pad's touch area: a key-down goes into the gesture system as a
// pointer going down there, a key-up as that pointer going up, in the same input step and order as
// real touches. So a key does exactly what a touch on the pad does (the pad's press and release,
// nothing on a pad whose touch area is off or covered by a popup), and several keys at once are
// several fingers.
//
// Default keys, in pad order: Space kick, F snare drum, J hi-hat, K tom, L crash, D computer.
// Put it on the object of the DrumsGUIManager (or anywhere in a scene that has one).
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/engine_context.h"
#include "src/chart/chart_limits.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"

class DrumsGUIManager;

class PadKeys : public engine::Component {
public:
    static constexpr std::array<engine::Key, PAD_COUNT> DEFAULT_KEYS = {
        engine::Key::Space, engine::Key::F, engine::Key::J, engine::Key::K, engine::Key::L, engine::Key::D};
    // Pointer ids of the key fingers; real pointers are 0 (mouse) and above (touches).
    static constexpr int FIRST_POINTER_ID = -1000;

    std::array<engine::Key, PAD_COUNT> keys = DEFAULT_KEYS;

    // The pad a key plays, or -1.
    int PadOfKey(engine::Key key) const;
    static int PointerIdOf(int pad) { return FIRST_POINTER_ID - pad; }
    // Where a pad's key finger lands, in screen pixels: the centre of its touch area.
    glm::vec2 PadScreenPoint(int pad);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Observe(const engine::InputEvent& event);
    static void InstallObserver();
    void OnKey(const engine::InputEvent& event);
    DrumsGUIManager* Drums();

    std::array<glm::vec2, PAD_COUNT> pressedAt{};
    std::array<bool, PAD_COUNT> held{};

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<engine::Ref<PadKeys>> live;
    };
    // The enabled components; weak, so one torn down without being disabled first is skipped.
    static inline std::vector<engine::Ref<PadKeys>>& live = engine::Context<State>().live;
};
