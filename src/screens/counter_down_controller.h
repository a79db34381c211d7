// CounterDownController: the countdown "3", "2", "1", "0", "GO!" shown before play resumes after a
// pause or a rescue; each step lasts showTime seconds of unscaled time (it runs while the game is
// paused) and grows the countdown's object from scale 1 to 1.5. When "GO!" has had its time the
// countdown hides and resumes the game: the chart player restarts from the rescue point, or the
// game controller unpauses.
// Children: "Object" (what is visible while counting, hidden when idle) holding the text label.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/text.h"

class CounterDownController : public engine::Component {
public:
    // Seconds of one step.
    static constexpr float showTime = 0.5f;
    static constexpr const char* GO_TEXT = "GO!";
    static constexpr float END_SCALE = 1.5f;

    // The first number shown.
    int tmp = 3;
    // What the countdown leads back into: a rescued stage (true) or a paused one (false).
    bool isRescue = false;

    // Shows "Object" and counts down from tmp. A countdown already running starts over, so play
    // resumes once, at the end of the last countdown asked for.
    void StarCounting(bool rescue);
    // One step showing `value` ("GO!" below 0); starts the next step, or resumes play after "GO!".
    engine::Routine CountingDown(int value);

    bool IsCounting() const { return counting.IsRunning(); }
    engine::Text* Label();
    // "Object", hidden when it is first looked up.
    engine::GameObject* Obj();

protected:
    void Awake() override;

private:
    void Resume();

    engine::Ref<engine::Text> text;
    engine::Ref<engine::GameObject> obj;
    bool objLookedUp = false;
    engine::RoutineHandle counting;
};
