#include "src/input/pad_keys.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/ui_drum_button.h"

using engine::InputEvent;

int PadKeys::PadOfKey(engine::Key key) const {
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        if (keys[pad] == key) return pad;
    }
    return -1;
}

DrumsGUIManager* PadKeys::Drums() {
    if (auto* own = GetComponent<DrumsGUIManager>()) return own;
    return engine::FindObjectOfType<DrumsGUIManager>();
}

// Input keeps its observers in a plain list with no way to take one out, so one observer is
// installed for the whole run and hands each key to the enabled PadKeys components.
void PadKeys::Observe(const InputEvent& event) {
    std::erase_if(live, [](const engine::Ref<PadKeys>& keys) { return !keys; });
    const std::vector<engine::Ref<PadKeys>> receivers = live;  // a pad's reaction may switch one off
    for (const auto& keys : receivers) {
        if (keys && keys->isActiveAndEnabled()) keys->OnKey(event);
    }
}

void PadKeys::InstallObserver() {
    using Fn = void (*)(const InputEvent&);
    for (const auto& observer : engine::Input::keyObservers) {
        const Fn* target = observer.target<Fn>();
        if (target && *target == &PadKeys::Observe) return;
    }
    engine::Input::keyObservers.emplace_back(static_cast<Fn>(&PadKeys::Observe));
}

void PadKeys::OnEnable() {
    InstallObserver();
    live.emplace_back(this);
}

void PadKeys::OnDisable() {
    std::erase_if(live, [this](const engine::Ref<PadKeys>& keys) { return !keys || keys.Get() == this; });
}

void PadKeys::OnKey(const InputEvent& event) {
    const int pad = PadOfKey(event.key);
    if (pad < 0) return;
    if (event.type != InputEvent::Type::KeyDown) return;
    DrumsGUIManager* drums = Drums();
    UIDrumButton* button = drums ? drums->DrumsList()[pad] : nullptr;
    if (!button) return;
    Tap tap;
    tap.pad = pad;
    tap.moment = engine::FramesToSeconds(event.arrivalFrame);
    tap.source = TapSource::Key;
    button->Strike(tap);
}
