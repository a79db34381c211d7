#include "src/practice/replay_player.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_settings.h"
#include "engine/core/options.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "src/chart/midi_player.h"
#include "src/core/game_manager.h"
#include "src/devices/device_input.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/ui_drum_button.h"

using engine::InputEvent;
using engine::Log;

engine::Options ReplayPlayer::StageOptions(const engine::Options& options, ReplayFile& replay, std::string& error) {
    if (!options.Has("replay")) return options;
    std::optional<ReplayFile> read = ReplayFile::Read(options.Get("replay"), error);
    if (!read) return options;
    if (options.Has("autoplay") || options.Has("input-midi")) {
        error = "--replay plays the recorded inputs; leave out --autoplay and --input-midi";
        return options;
    }
    if (read->level < 1 || read->mode != "career") {
        error = "this replay's stage cannot be started from the command line";
        return options;
    }
    replay = std::move(*read);
    engine::Options stage = options;
    stage.Set("level", std::to_string(replay.level));
    stage.Set("stage", std::to_string(replay.stage));
    stage.Set("difficulty", replay.hard ? "hard" : "normal");
    stage.Set("mode", "career");
    return stage;
}

void ReplayPlayer::OnEnable() {
    stageStarts = MidiPlayer::OnStageStart.Subscribe([this] {
        // A replay is one attempt: the first stage start is its own, a later one (repeat, next) is not.
        if (started) next = replay.inputs.size();
        started = true;
    });
}

void ReplayPlayer::OnDisable() { stageStarts.Reset(); }

void ReplayPlayer::LateUpdate() {
    LiftFingers();
    GameManager* manager = GameManager::LiveInstance();
    if (!started || !manager || !manager->midiPlayer) return;
    // The play routine has read this frame's clock by now, as it had when each input was recorded.
    const double clock = manager->midiPlayer->tmpTime;
    while (!Done() && replay.inputs[next].time <= clock) Play(replay.inputs[next++]);
}

void ReplayPlayer::Play(const ReplayFile::Input& input) {
    if (!input.press) return;
    if (input.device == "kit") {
        // Played as a MIDI file's strike: judged at the song position recorded, sounded by the pad.
        Tap tap;
        tap.pad = input.pad;
        tap.source = TapSource::File;
        tap.velocity = input.velocity;
        const std::optional<double> moment = input.at ? DeviceInput::MomentOfHeard(*input.at) : std::nullopt;
        tap.moment = moment.value_or(engine::AudioSettings::dspTime());
        if (!DeviceInput::Strike(tap)) Log::Warning("replay: a kit strike found no pad to play");
        return;
    }
    auto* drums = engine::FindObjectOfType<DrumsGUIManager>();
    if (!drums || input.pad >= static_cast<int>(drums->DrumsList().size())) return;
    UIDrumButton* button = drums->DrumsList()[static_cast<size_t>(input.pad)];
    if (!button) return;
    glm::vec3 centre = button->transform()->position();
    if (auto* area = button->GetComponent<engine::Collider2D>()) centre = area->bounds().center;
    const glm::vec2 point = engine::Camera::MainView().WorldToScreen(centre);
    InputEvent finger;
    finger.type = InputEvent::Type::PointerDown;
    finger.pointerId = FIRST_POINTER_ID - input.pad;
    finger.x = point.x;
    finger.y = point.y;
    engine::Input::Queue(finger);
    fingersDown.push_back(input.pad);
}

void ReplayPlayer::LiftFingers() {
    // A finger put down last frame went down in this frame's input step; it lifts in the next one.
    auto* drums = engine::FindObjectOfType<DrumsGUIManager>();
    for (int pad : fingersDown) {
        InputEvent finger;
        finger.type = InputEvent::Type::PointerUp;
        finger.pointerId = FIRST_POINTER_ID - pad;
        if (drums && pad < static_cast<int>(drums->DrumsList().size()) && drums->DrumsList()[static_cast<size_t>(pad)]) {
            const glm::vec2 point =
                engine::Camera::MainView().WorldToScreen(drums->DrumsList()[static_cast<size_t>(pad)]->transform()->position());
            finger.x = point.x;
            finger.y = point.y;
        }
        engine::Input::Queue(finger);
    }
    fingersDown.clear();
}
