#include "src/input/scripted_player.h"

#include <algorithm>

#include "engine/core/options.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "src/chart/drum.h"
#include "src/chart/midi_player.h"
#include "src/chart/notes_controller.h"
#include "src/core/game_manager.h"
#include "src/input/pad_keys.h"

using engine::InputEvent;

double ScriptedPlayer::LeadOf(Mode m) {
    switch (m) {
        case Mode::Perfect: return PERFECT_LEAD;
        case Mode::Good: return GOOD_LEAD;
        case Mode::Idle: break;
    }
    return -1.0;
}

std::optional<ScriptedPlayer::Mode> ScriptedPlayer::ParseMode(std::string_view text) {
    if (text == "perfect") return Mode::Perfect;
    if (text == "good") return Mode::Good;
    if (text == "idle") return Mode::Idle;
    return std::nullopt;
}

void ScriptedPlayer::DefineOptions(engine::Options& options) {
    options.Define("autoplay", true, "perfect|good|idle",
                   "a scripted player presses the pads' keys for every note: 0.06 s (perfect) or 0.6 s (good) "
                   "before the note lands as its drum is heard, or never (idle)",
                   engine::Options::OneOf({"perfect", "good", "idle"}));
}

bool ScriptedPlayer::Begin(const engine::Options& options, std::string& error) {
    if (!options.Has("autoplay")) return true;
    const auto parsed = ParseMode(options.Get("autoplay"));
    if (!parsed) {
        error = "--autoplay takes perfect, good or idle, not '" + options.Get("autoplay") + "'";
        return false;
    }
    if (*parsed != Mode::Idle) Create(*parsed);
    return true;
}

ScriptedPlayer* ScriptedPlayer::Create(Mode m) {
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(object);
    auto* player = object->AddComponent<ScriptedPlayer>();
    player->mode = m;
    return player;
}

NotesController* ScriptedPlayer::Notes() {
    if (!notes) notes = engine::FindObjectOfType<NotesController>();
    return notes.Get();
}

// Keys pressed on the last frame go up now: a tap is one frame long.
void ScriptedPlayer::ReleaseKeys() {
    for (int pad = 0; pad < static_cast<int>(keyDown.size()); ++pad) {
        if (!keyDown[pad]) continue;
        keyDown[pad] = false;
        InputEvent up;
        up.type = InputEvent::Type::KeyUp;
        up.key = PadKeys::DEFAULT_KEYS[pad];
        engine::Input::Queue(up);
    }
}

void ScriptedPlayer::Update() {
    ReleaseKeys();
    const double lead = LeadOf(mode);
    GameManager* manager = GameManager::LiveInstance();
    NotesController* inFlight = Notes();
    if (lead < 0.0 || !manager || !manager->midiPlayer || !inFlight) return;

    // Forget notes that have left play (a rescue may release one of them again).
    std::erase_if(tapped, [inFlight](const Drum* d) {
        return std::none_of(inFlight->drumList.begin(), inFlight->drumList.end(),
                            [d](const std::shared_ptr<Drum>& live) { return live.get() == d; });
    });
    const double clock = manager->midiPlayer->tmpTime;
    for (const auto& drum : inFlight->drumList) {
        const int pad = drum->DrumNumber;
        if (pad < 0 || pad >= static_cast<int>(keyDown.size()) || keyDown[pad]) continue;
        // Aimed at the note's landing, where the judge has its zero.
        if (clock < inFlight->timing.Landing(*drum) - lead) continue;
        if (std::find(tapped.begin(), tapped.end(), drum.get()) != tapped.end()) continue;
        tapped.push_back(drum.get());
        keyDown[pad] = true;
        ++taps;
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = PadKeys::DEFAULT_KEYS[pad];
        engine::Input::Queue(down);
    }
}
