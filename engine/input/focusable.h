// Focusable: a control the keyboard and the gamepad can reach. A component that is one derives
// from it and calls JoinFocus() when it is enabled and LeaveFocus() when it is disabled; the
// navigator moves the focus among the enabled ones of the top layer.
//
// By default a focusable is its object's touch area: it can take focus while the area is switched
// on, the focus ring is drawn round the area, and pressing it lays a finger on the area's centre,
// so a key does exactly what a touch there does. Controls that use the arrows themselves (a slider,
// a carousel) answer Steer().
#pragma once

#include <vector>

#include "engine/core/engine_context.h"
#include "engine/render/bounds.h"

namespace engine {

class Collider2D;
class GameObject;

class Focusable {
public:
    enum class Direction { Left, Right, Up, Down };

    virtual ~Focusable();

    // The object the focus is on.
    virtual GameObject* FocusObject() = 0;
    // Whether the control can be pressed now (active, its touch area on).
    virtual bool CanFocus();
    // Where the ring goes, in world units.
    virtual Bounds FocusBounds();
    // A control that takes the direction itself returns true (and the focus stays on it).
    virtual bool Steer(Direction direction) {
        (void)direction;
        return false;
    }
    // Whether a layer may start with the focus here; a way back or out is never where a menu begins.
    virtual bool Leads() { return true; }
    // The press key went down (true) or up (false) while the control had the focus.
    virtual void Press(bool down);

    void JoinFocus();
    void LeaveFocus();
    bool InFocusList() const { return joined; }

    // Every control that has joined, in the order they joined.
    static const std::vector<Focusable*>& All() { return joinedControls; }
    // The pointer id of the finger a press lays down.
    static constexpr int PRESS_POINTER_ID = -2000;

protected:
    Collider2D* Area();

private:
    bool joined = false;
    bool fingerDown = false;
    float fingerX = 0.0f, fingerY = 0.0f;
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<Focusable*> joinedControls;
    };
    static inline std::vector<Focusable*>& joinedControls = Context<State>().joinedControls;
};

}  // namespace engine
