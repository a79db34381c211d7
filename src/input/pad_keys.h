// PadKeys: keyboard play for players without a touch screen. A pad key going down is a tap on its
// pad, handed to the pad directly with the moment the key went down (UIDrumButton::Strike), in the
// same input step and order as real touches. So a key does what a touch on the pad would (nothing
// on a pad whose touch area is off or covered by a popup), and several keys at once are several
// taps.
//
// Default keys, in pad order: Space kick, F snare drum, J hi-hat, K tom, L crash, D computer.
// Put it on the object of the DrumsGUIManager (or anywhere in a scene that has one).
#pragma once

#include <array>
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

    std::array<engine::Key, PAD_COUNT> keys = DEFAULT_KEYS;

    // The pad a key plays, or -1.
    int PadOfKey(engine::Key key) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Observe(const engine::InputEvent& event);
    static void InstallObserver();
    void OnKey(const engine::InputEvent& event);
    DrumsGUIManager* Drums();


    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<engine::Ref<PadKeys>> live;
    };
    // The enabled components; weak, so one torn down without being disabled first is skipped.
    static inline std::vector<engine::Ref<PadKeys>>& live = engine::Context<State>().live;
};
