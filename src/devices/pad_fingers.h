// PadFingers: how every input device plays a pad. A hit becomes a finger of its own that touches
// the centre of the pad's touch area, through the gesture system as a real touch does, so a drum,
// a button or a rebound key does exactly what a touch does: the pad's press, nothing on a pad
// whose touch area is off or covered by a popup. While the finger goes down the hit's song
// position is lent to the pads (UIDrumButton::hitTime) so the judging can use it. The finger
// lifts at the next Lift(), one frame later, like a short tap.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "src/chart/chart_limits.h"
#include "src/devices/pad_hit.h"

class PadFingers {
public:
    // Pointer ids of the device fingers, apart from the mouse, touches and the pad keys.
    static constexpr int FIRST_POINTER_ID = -2000;
    static int PointerIdOf(int pad) { return FIRST_POINTER_ID - pad; }

    // Presses the hit's pad; false when no pad could take it (no kit on screen, no gestures).
    bool Press(const PadHit& hit);
    // Lifts every finger that is down.
    void Lift();
    bool IsDown(int pad) const { return pad >= 0 && pad < PAD_COUNT && down[static_cast<size_t>(pad)]; }

    int presses = 0;  // fingers put down so far

private:
    static bool PadPoint(int pad, glm::vec2& point);
    void Up(int pad);

    std::array<bool, PAD_COUNT> down{};
    std::array<glm::vec2, PAD_COUNT> at{};
};
