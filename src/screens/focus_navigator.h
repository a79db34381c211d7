// FocusNavigator: keyboard and gamepad play of every menu. It keeps the focus on one control of
// the top layer (see engine::LayerStack) and moves it:
//   arrows, D-pad           to the nearest control in that direction (a slider or a carousel
//                           with the focus takes left and right itself)
//   Tab, right shoulder     to the next group of controls (a row, a column: the controls under one
//                           parent), the left shoulder to the previous one
//   Enter, Space, A         presses the control, as a finger on it would
//   Escape, B, Back, Start  the back key of the top layer (the layers listen to it themselves)
// The focus ring shows where the focus is. A press of the mouse or a touch hides it; the next key
// brings it back where it was, without moving or pressing anything. A layer that has just come up
// takes no press for a moment, so the key that opened it does not also press one of its buttons.
//
// One navigator serves the whole run: Ensure() makes it, on an object kept across scene changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/ref.h"
#include "engine/input/focusable.h"

namespace engine {
class Layer;
}
class FocusRing;

class FocusNavigator : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "FocusNavigator";
    // A layer younger than this takes no press (seconds, unscaled).
    static constexpr double SETTLE_SECONDS = 0.25;

    enum class Command { None, Left, Right, Up, Down, NextGroup, PreviousGroup, Press, Release };

    static FocusNavigator* Ensure();
    static FocusNavigator* Current() { return current.Get(); }

    // A gamepad button went down (SDL numbering). True when the menus used it; false leaves it to
    // play (no navigable layer is on top, as while a stage runs).
    static bool GamepadButton(int button);

    // The controls of the top layer that can take focus now, in reading order.
    static std::vector<engine::Focusable*> Candidates();
    // Where `command` takes the focus from `from` among `among` (pure: for tests and the walk).
    static engine::Focusable* Next(engine::Focusable* from, Command command, const std::vector<engine::Focusable*>& among);

    engine::Focusable* Focused() const;
    void Focus(engine::Focusable* control);
    bool RingShown() const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Run(Command command, const std::vector<engine::Focusable*>& among);
    void ReleaseFinger();
    std::vector<Command> KeyCommands() const;

    engine::Focusable* focused = nullptr;
    engine::Focusable* pressed = nullptr;
    engine::Layer* focusLayer = nullptr;
    long focusOrder = 0;
    bool ringWanted = false;
    // The focus was put somewhere on this layer (a key, Focus()); until then it follows the layer's
    // middle control, as the layer fills in.
    bool placed = false;
    uint64_t seenPointerPresses = 0;
    std::vector<Command> gamepadCommands;
    engine::Ref<FocusRing> ring;
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Ref<FocusNavigator> current;
    };
    static inline engine::Ref<FocusNavigator>& current = engine::Context<State>().current;
};
