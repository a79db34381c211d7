#include "src/devices/scripted_player.h"

#include <algorithm>

#include "engine/core/options.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/time.h"
#include "src/chart/drum.h"
#include "src/chart/midi_player.h"
#include "src/chart/notes_controller.h"
#include "src/core/game_manager.h"
#include "src/devices/device_input.h"
#include "src/input/drums_gui_manager.h"
#include "src/core/tap.h"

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
                   "a scripted player strikes the pads for every note, as a kit would: 0.06 s (perfect) or 0.6 s (good) "
                   "before its drum is heard, or never (idle)",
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
    // One per run: a second would strike every note again.
    if (auto* existing = engine::FindObjectOfType<ScriptedPlayer>()) {
        existing->mode = m;
        return existing;
    }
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

void ScriptedPlayer::LateUpdate() {
    const double lead = LeadOf(mode);
    GameManager* manager = GameManager::LiveInstance();
    NotesController* inFlight = Notes();
    if (lead < 0.0 || !manager || !manager->midiPlayer || !inFlight) return;
    if (!DeviceInput::Instance()) DeviceInput::Create(false);

    // Forget notes that have left play (a rescue may release one of them again).
    std::erase_if(tapped, [inFlight](const Drum* d) {
        return std::none_of(inFlight->drumList.begin(), inFlight->drumList.end(),
                            [d](const std::shared_ptr<Drum>& live) { return live.get() == d; });
    });
    // After the play routine, as a kit's strikes come (a replay gives them back at the same point):
    // what falls due before the next frame's clock is struck now, at its own moment, so that a
    // slow next frame cannot let the note go by first. The frame's time is 0 while paused.
    const double clock = manager->midiPlayer->tmpTime + engine::Time::deltaTime;
    std::vector<Tap> strikes;
    for (const auto& drum : inFlight->drumList) {
        const int pad = drum->DrumNumber;
        if (pad < 0 || pad >= PAD_COUNT) continue;
        // Aimed at the note's landing as heard, where the judge has its zero.
        const double heard = drum->EndTime - lead;
        if (clock < inFlight->timing.ChartTimeOf(heard)) continue;
        if (std::find(tapped.begin(), tapped.end(), drum.get()) != tapped.end()) continue;
        const std::optional<double> moment = DeviceInput::MomentOfHeard(heard);
        if (!moment) continue;
        tapped.push_back(drum.get());
        Tap tap;
        tap.pad = pad;
        tap.moment = *moment;
        tap.source = TapSource::File;
        strikes.push_back(tap);
    }
    // Struck after the walk: a strike may take its note out of the list.
    for (const Tap& tap : strikes) {
        if (DeviceInput::Strike(tap)) ++taps;
    }
}
