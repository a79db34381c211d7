// CounterDownController: the countdown steps and the resumption of play.
#include "src/screens/counter_down_controller.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/log.h"
#include "src/chart/midi_player.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/core/independent_time.h"
#include "src/localization/localized_string.h"

using engine::Log;

// Runs the countdown as a chain of routines, one per number. StarCounting begins the chain,
// CountingDown writes its label, scales the object over the step and then starts the routine for
// the next lower value, and the step below zero calls Resume. The shared handle is replaced at
// each link, so it refers to the step now running and stopping it breaks the whole chain.
engine::Text* CounterDownController::Label() {
    if (!text) text = gameObject()->GetComponentInChildren<engine::Text>(true);
    return text.Get();
}

engine::GameObject* CounterDownController::Obj() {
    // The flag is set before the search, so a missing child is logged once and later calls return
    // null without searching again.
    if (!objLookedUp) {
        objLookedUp = true;
        obj = gameObject()->Find("Object");
        if (obj) {
            obj->SetActive(false);
        } else {
            Log::Error(Log::Cat("countdown '", gameObject()->name, "' has no \"Object\" child"));
        }
    }
    return obj.Get();
}

void CounterDownController::Awake() {
    // Looked up now so the countdown is hidden from the start, whatever the layout says.
    Obj();
    if (!Label()) Log::Error(Log::Cat("countdown '", gameObject()->name, "' has no text label"));
}

void CounterDownController::StarCounting(bool rescue) {
    isRescue = rescue;
    if (engine::GameObject* visible = Obj()) visible->SetActive(true);
    StopRoutine(counting);
    counting = StartRoutine(CountingDown(tmp));
}

engine::Routine CounterDownController::CountingDown(int value) {
    if (engine::Text* label = Label())
        label->text = value >= 0 ? std::to_string(value) : LocalizedString("countdown.go", GO_TEXT).Text();
    const glm::vec3 from(1.0f), to(END_SCALE);
    transform()->localScale = from;
    float elapsed = 0.0f;
    while (elapsed < showTime) {
        elapsed += IndependentTime::deltaTime;
        // The last frame usually overshoots: 0.53 of 0.5 seconds gives 1.06, which the clamp holds
        // at 1 so the scale never passes END_SCALE.
        transform()->localScale = glm::mix(from, to, std::min(elapsed / showTime, 1.0f));
        co_await engine::EndOfFrame{};
    }
    transform()->localScale = to;
    // Zero still has a successor: starting from 3 the values are 3, 2, 1, 0 and -1, five steps or
    // at least 2.5 seconds.
    if (value >= 0) {
        counting = StartRoutine(CountingDown(value - 1));
        co_return;
    }
    Resume();
}

void CounterDownController::Resume() {
    if (engine::GameObject* visible = Obj()) visible->SetActive(false);
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (isRescue) {
        if (manager->midiPlayer) manager->midiPlayer->PlayFromRescue();
    } else if (manager->gameController) {
        manager->gameController->UnPauseGame();
    }
}
