// Input: the keys and pointers of this frame. Platform events (SDL or the headless driver) are
// queued as they arrive and dispatched at step 3 of the frame: keys update the key state, pointer
// events go to the pointer handler (the gesture system).
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/audio_clock.h"
#include "engine/core/engine_context.h"

namespace engine {

enum class Key {
    Unknown,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    F11,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Delete,
    Home,
    End,
    F2,
    Count
};

struct InputEvent {
    // Text: characters typed (UTF-8, what the keyboard layout and shift make of the keys), apart
    // from the key presses that made them.
    enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Text };
    static constexpr size_t TEXT_BYTES = 32;
    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    int pointerId = 0;  // the mouse is pointer 0; each touch finger its own id
    float x = 0.0f;     // pointer position in pixels of the drawn frame, origin top left
    float y = 0.0f;
    int64_t arrivalFrame = 0;  // DSP frame at which the event arrived: the moment a tap was made
    char text[TEXT_BYTES] = {};  // Text: the characters, ending in a zero byte

    static InputEvent Typed(std::string_view characters);
};

class Input {
public:
    static bool GetKeyDown(Key key);  // pressed during this frame
    static bool GetKeyUp(Key key);    // released during this frame
    static bool GetKey(Key key);      // held
    // GetKeyDown, once: the first caller in a frame uses the press up, later callers see none (the
    // back key closes one layer, not the one that comes up under it as well).
    static bool TakeKeyDown(Key key);
    // The text typed during this frame, in order (empty when nothing was).
    static const std::string& TypedText() { return typed; }

    // The key's name as a player reads it on the keyboard: "Space", "F", "7", "Esc".
    static const char* KeyName(Key key);
    // True once a touch finger went down, until the next key press: the player has moved from the
    // keyboard to the screen (the mouse, pointer 0, changes nothing).
    static bool TouchInUse() { return touchInUse; }
    // How many times a real pointer (the mouse or a finger) went down since the start.
    static uint64_t PointerPresses() { return pointerPresses; }

    // Also puts Dispatch and Reset into the frame loop, the first time.
    // Stamps the event with the audio clock's frame less `waitedFrames`, how long ago the
    // platform says it happened, and queues it for the next dispatch.
    static void Queue(const InputEvent& event, int64_t waitedFrames = 0);
    // Step 3: clears the per-frame key edges and dispatches everything queued since.
    static void Dispatch();
    static void Reset();

    // Its public hooks, in the engine context too.
    struct Hooks {
        std::function<void(const InputEvent&)> pointerHandler;
        std::vector<std::function<void(const InputEvent&)>> keyObservers;
    };
    // Set by the gesture system; receives every pointer event in order.
    static inline std::function<void(const InputEvent&)>& pointerHandler = Context<Hooks>().pointerHandler;
    // Observers of every key event (the game's pad keys), called in order during Dispatch.
    static inline std::vector<std::function<void(const InputEvent&)>>& keyObservers = Context<Hooks>().keyObservers;
    // Where arrivalFrame comes from (the audio clock, once there is one).
    static inline std::function<int64_t()>& clockFrame = AudioClock::source;
    // The audio clock's frame now (0 without an audio clock).
    static int64_t ClockFrame() { return clockFrame ? clockFrame() : 0; }
    // While an event is dispatched: its arrivalFrame, so whatever it sets off (a gesture, a pad's
    // sound) can be timed from the moment it was made rather than from when it was handled.
    // Outside a dispatch: ClockFrame().
    static int64_t DispatchFrame() { return dispatching ? dispatchFrame : ClockFrame(); }

private:
    static inline bool held[static_cast<int>(Key::Count)] = {};
    static inline bool down[static_cast<int>(Key::Count)] = {};
    static inline bool up[static_cast<int>(Key::Count)] = {};
    static inline bool taken[static_cast<int>(Key::Count)] = {};
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<InputEvent> queue;
        bool touchInUse = false;
        uint64_t pointerPresses = 0;
        bool dispatching = false;
        int64_t dispatchFrame = 0;
        std::string typed;
    };
    static inline std::vector<InputEvent>& queue = Context<State>().queue;
    static inline bool& touchInUse = Context<State>().touchInUse;
    static inline uint64_t& pointerPresses = Context<State>().pointerPresses;
    static inline bool& dispatching = Context<State>().dispatching;
    static inline int64_t& dispatchFrame = Context<State>().dispatchFrame;
    static inline std::string& typed = Context<State>().typed;
};

}  // namespace engine
