#include "src/devices/device_input.h"

#include <SDL.h>

#include <chrono>

#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/run_status.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "src/chart/midi_player.h"
#include "src/chart/notes_controller.h"
#include "src/core/game_manager.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/pad_keys.h"
#include "src/input/ui_drum_button.h"
#include "src/screens/focus_navigator.h"

using engine::Log;

void DeviceInput::DefineOptions(engine::Options& options) {
    options.Define("input-midi", true, "FILE.mid",
                   "play a MIDI file into the drum kit input, its time 0 at song position 0 of whatever stage plays");
}

void DeviceInput::Begin(const engine::Options& options) {
    // A headless run must repeat exactly: a kit that happens to be plugged in plays no part in it.
    DeviceInput* input = Create(!engine::Application::headless());
    if (!options.Has("input-midi")) return;
    auto file = std::make_unique<MidiFileInput>();
    std::string error;
    if (!file->Load(options.Get("input-midi"), error)) {
        engine::RunStatus::Fail(Log::Cat("--input-midi: ", error));
        if (engine::Application::headless()) engine::FrameLoop::RequestQuit();
        return;
    }
    Log::Info(Log::Cat("--input-midi: ", file->Messages().size(), " messages from ", options.Get("input-midi")));
    input->file = std::move(file);
}

DeviceInput* DeviceInput::Create(bool kits) {
    // One set of devices for the run: a second one would play every hit twice.
    if (DeviceInput* old = Instance()) engine::Destroy(old->gameObject());
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(object);
    auto* input = object->AddComponent<DeviceInput>();
    input->settings = DeviceSettings::Load();
    input->useKits = kits;
    lastClock = 0.0;
    clockMoving = false;
    input->Apply();
    if (kits) {
        input->kitSounds.Prepare();
        input->ConfigureKitSounds();
        input->kits.onMessage = [sounds = &input->kitSounds](MidiKitInput::Message& m) { sounds->Strike(m); };
        input->kits.Start();
    }
    current = input;
    return input;
}

// The name picks the stored input offset in Apply, so the same device under another driver gets
// its own entry.
std::string DeviceInput::AudioOutputName() {
    std::string name = "none";
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) name = audio->deviceName();
    // SDL plays through one of several drivers (PulseAudio, PipeWire, ALSA...), each with its own delay.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        if (const char* driver = SDL_GetCurrentAudioDriver()) name += std::string(" / ") + driver;
    }
    return name;
}

void DeviceInput::Apply() {
    reader.map = settings.midiMap;
    reader.filter.velocityFloor = settings.velocityFloor;
    reader.filter.guardMs = settings.guardMs;
    // A stage under way takes a new calibration at once, so the player feels the change.
    if (auto* notes = engine::FindObjectOfType<NotesController>()) notes->timing = Timing();
    ApplyKeys();
}

StageTiming DeviceInput::Timing() const {
    return StageTiming::ForOutput(settings.OffsetMs(AudioOutputName()) / 1000.0, settings.visualOffsetMs / 1000.0);
}

void DeviceInput::OnStageStart() {
    if (auto* notes = engine::FindObjectOfType<NotesController>()) notes->timing = Timing();
}

bool DeviceInput::Strike(const Tap& tap) {
    auto* drums = engine::FindObjectOfType<DrumsGUIManager>();
    if (!drums || tap.pad < 0 || tap.pad >= static_cast<int>(drums->DrumsList().size())) return false;
    UIDrumButton* pad = drums->DrumsList()[static_cast<size_t>(tap.pad)];
    return pad && pad->Strike(tap);
}

void DeviceInput::SaveSettings() {
    settings.Save();
    Apply();
}

void DeviceInput::ApplyKeys() {
    // Reaches only the PadKeys that exist now, which is why OnSceneLoaded calls this again for
    // each new scene.
    for (PadKeys* keys : engine::FindObjectsOfType<PadKeys>()) keys->keys = settings.keys;
}

void DeviceInput::OnEnable() {
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
    stageStarts = MidiPlayer::OnStageStart.Subscribe([this] { OnStageStart(); });
    // One key observer for the run, found by its function: whoever emptied the list since (a new
    // run in the same process) gets it back, and it is never there twice.
    using Fn = void (*)(const engine::InputEvent&);
    for (const auto& observer : engine::Input::keyObservers) {
        const Fn* target = observer.target<Fn>();
        if (target && *target == &DeviceInput::ObserveKey) return;
    }
    engine::Input::keyObservers.emplace_back(static_cast<Fn>(&DeviceInput::ObserveKey));
}

void DeviceInput::OnDisable() {
    sceneLoaded.Reset();
    stageStarts.Reset();
}

void DeviceInput::OnSceneLoaded(engine::Scene&) {
    ApplyKeys();
    // Guard stamps may be song positions, which mean nothing against the next stage's clock.
    reader.filter.Reset();
    if (file) file->Rewind();
}

void DeviceInput::ObserveKey(const engine::InputEvent& event) {
    DeviceInput* input = Instance();
    if (!input || !input->isActiveAndEnabled() || event.type != engine::InputEvent::Type::KeyDown) return;
    if (!input->learning) return;
    const double at = engine::Input::clockFrame ? engine::FramesToSeconds(event.arrivalFrame) : NowMoment();
    OnRawHit.Invoke(Source::Key, static_cast<int>(event.key), at);
}

std::optional<double> DeviceInput::MomentOfHeard(double heard) {
    GameManager* manager = GameManager::LiveInstance();
    if (!manager || !manager->midiPlayer) return std::nullopt;
    const auto* notes = engine::FindObjectOfType<NotesController>();
    const double chart = notes ? notes->timing.ChartTimeOf(heard) : heard;
    return manager->midiPlayer->clock.DspTimeAt(chart);
}

std::optional<double> DeviceInput::MomentOfSounding(double position) {
    GameManager* manager = GameManager::LiveInstance();
    if (!manager || !manager->midiPlayer) return std::nullopt;
    return manager->midiPlayer->clock.DspTimeAt(StageTiming::ForOutput().ChartTimeOf(position));
}

void DeviceInput::MidiMessage(std::span<const std::uint8_t> bytes, double moment, TapSource source) {
    if (learning) {
        if (auto key = MidiHitReader::NoteOnKey(bytes)) OnRawHit.Invoke(Source::Midi, *key, moment);
        return;
    }
    if (std::optional<Tap> tap = reader.Read(bytes, moment, source)) Strike(*tap);
}

void DeviceInput::GamepadButton(int button) {
    const double now = NowMoment();
    if (learning) {
        OnRawHit.Invoke(Source::Gamepad, button, now);
        return;
    }
    const int pad = settings.PadOfButton(button);
    if (pad < 0) return;
    Tap tap;
    tap.pad = pad;
    tap.moment = now;
    tap.source = TapSource::Gamepad;
    Strike(tap);
}

void DeviceInput::Update() {
    gamepads.Poll(buttonsDown);
    for (int button : buttonsDown) {
        // In the menus the D-pad, A, B and the shoulders move the focus; in play they are pads.
        if (FocusNavigator::GamepadButton(button)) continue;
        GamepadButton(button);
    }
}

void DeviceInput::LateUpdate() {
    // The chart clock has been read for this frame by now (the play routine runs before LateUpdate).
    GameManager* manager = GameManager::LiveInstance();
    const double clock = manager && manager->midiPlayer ? manager->midiPlayer->tmpTime : 0.0;
    const bool moving = clock != lastClock;
    if (moving && !clockMoving && file) file->Rewind();
    clockMoving = moving;
    lastClock = clock;

    if (file && clockMoving) {
        // The file is a performance along the song as the speakers play it: each strike comes
        // when the output sounds its song position, stamped with that moment on the audio clock.
        // A calibration then moves its judging as it moves a drummer's.
        file->Play(StageTiming::ForOutput().Heard(clock), [this](const MidiFileInput::Message& message) {
            if (const std::optional<double> moment = MomentOfSounding(message.seconds))
                MidiMessage(message.bytes, *moment, TapSource::File);
        });
    }
    if (!useKits) return;
    const auto now = MidiKitInput::Clock::now();
    kits.Poll(now);
    kits.Drain(received);
    ConfigureKitSounds();
    const double nowMoment = NowMoment();
    for (const MidiKitInput::Message& message : received) {
        if (message.read && !learning) {
            // Read, stamped and sounded on the MIDI thread already: only the judging is left.
            LogKitStrike(message);
            if (message.pad < 0) continue;
            Tap tap;
            tap.pad = message.pad;
            tap.moment = engine::FramesToSeconds(message.frame);
            tap.source = TapSource::Kit;
            tap.velocity = message.velocity;
            tap.sounded = message.sounded;
            Strike(tap);
            continue;
        }
        // Back-dated by how long the message waited for this frame.
        const double waited = std::chrono::duration<double>(now - message.at).count();
        MidiMessage(std::span<const std::uint8_t>(message.bytes.data(), message.size), nowMoment - waited,
                    TapSource::Kit);
    }
}

void DeviceInput::LogKitStrike(const MidiKitInput::Message& message) {
    const std::optional<int> key =
        MidiHitReader::NoteOnKey(std::span<const std::uint8_t>(message.bytes.data(), message.size));
    if (!key) return;
    // Written here on the game thread, never on the MIDI one; `--verbose` shows what became of
    // each strike of a kit (the latency rig reads these lines when a strike stays silent).
    Log::Debug(Log::Cat("MIDI kit strike: note ", *key, " velocity ", static_cast<int>(message.bytes[2]),
                        " on frame ", message.frame, ", ",
                        message.pad < 0 ? "no pad" : message.sounded ? "sounded" : "not sounded"));
}

void DeviceInput::ConfigureKitSounds() {
    GameManager* manager = GameManager::LiveInstance();
    const float volume = manager ? manager->settings.GetFloatValue(SettingsValuesNames::DrumsVolume) : 1.0f;
    kitSounds.Configure(reader, volume, learning);
}

double DeviceInput::NowMoment() {
    // The audio clock when there is one; the guard against double triggers still needs a clock
    // that runs without it.
    if (engine::AudioSystem::Current()) return engine::FramesToSeconds(engine::Input::ClockFrame());
    return engine::Time::realtimeSinceStartup;
}
