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
#include "src/input/pad_keys.h"
#include "src/input/ui_drum_button.h"
#include "src/screens/focus_navigator.h"

using engine::Log;

void DeviceInput::DefineOptions(engine::Options& options) {
    options.Define("input-midi", true, "FILE.mid",
                   "play a MIDI file into the drum kit input, its time 0 at song position 0 of whatever stage plays");
}

void DeviceInput::Begin(const engine::Options& options) {
    DeviceInput* input = Create(true);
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
    if (kits) input->kits.Start();
    input->Apply();
    current = input;
    return input;
}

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
    UIDrumButton::inputOffset = settings.OffsetMs(AudioOutputName()) / 1000.0;
    NotesController::visualOffset = settings.visualOffsetMs / 1000.0;
    ApplyKeys();
}

void DeviceInput::SaveSettings() {
    settings.Save();
    Apply();
}

void DeviceInput::ApplyKeys() {
    for (PadKeys* keys : engine::FindObjectsOfType<PadKeys>()) keys->keys = settings.keys;
}

void DeviceInput::OnEnable() {
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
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
    fingers.Lift();
}

void DeviceInput::OnDestroy() {
    if (current.Get() != this) return;
    UIDrumButton::inputOffset = 0.0;
    NotesController::visualOffset = 0.0;
}

void DeviceInput::OnSceneLoaded(engine::Scene&) {
    ApplyKeys();
    reader.filter.Reset();
    if (file) file->Rewind();
}

void DeviceInput::ObserveKey(const engine::InputEvent& event) {
    DeviceInput* input = Instance();
    if (!input || !input->isActiveAndEnabled() || event.type != engine::InputEvent::Type::KeyDown) return;
    if (!input->learning) return;
    const double at = engine::Input::clockFrame
                          ? static_cast<double>(event.arrivalFrame) / engine::AudioSettings::outputSampleRate
                          : engine::AudioSettings::dspTime();
    OnRawHit.Invoke(Source::Key, static_cast<int>(event.key), at);
}

std::optional<double> DeviceInput::SongPosition() {
    if (!clockMoving) return std::nullopt;
    GameManager* manager = GameManager::LiveInstance();
    if (!manager || !manager->midiPlayer) return std::nullopt;
    return manager->midiPlayer->tmpTime;
}

void DeviceInput::PlayHit(const PadHit& hit) { fingers.Press(hit); }

void DeviceInput::MidiMessage(std::span<const std::uint8_t> bytes, std::optional<double> seconds, double waited) {
    if (learning) {
        if (auto key = MidiHitReader::NoteOnKey(bytes))
            OnRawHit.Invoke(Source::Midi, *key, engine::AudioSettings::dspTime() - waited);
        return;
    }
    // Outside a stage the guard runs on real time; the hit itself is then judged as a touch is.
    const double stamp = seconds.value_or(engine::Time::realtimeSinceStartup);
    std::optional<PadHit> hit = reader.Read(bytes, stamp);
    if (!hit) return;
    hit->time = seconds;
    PlayHit(*hit);
}

void DeviceInput::GamepadButton(int button) {
    if (learning) {
        OnRawHit.Invoke(Source::Gamepad, button, engine::AudioSettings::dspTime());
        return;
    }
    const int pad = settings.PadOfButton(button);
    if (pad < 0) return;
    PadHit hit;
    hit.pad = pad;
    hit.time = SongPosition();
    PlayHit(hit);
}

void DeviceInput::Update() {
    // Last frame's fingers lift: a device hit is a tap one frame long.
    fingers.Lift();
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
        file->Play(clock,
                   [this](const MidiFileInput::Message& message) { MidiMessage(message.bytes, message.seconds); });
    }
    if (!useKits || !kits.Available()) return;
    const auto now = MidiKitInput::Clock::now();
    kits.Poll(now);
    kits.Drain(received);
    const std::optional<double> position = SongPosition();
    for (const MidiKitInput::Message& message : received) {
        // Back-dated by how long the message waited for this frame.
        const double waited = std::chrono::duration<double>(now - message.at).count();
        std::optional<double> at;
        if (position) at = *position - waited;
        MidiMessage(std::span<const std::uint8_t>(message.bytes.data(), message.size), at, waited);
    }
}
