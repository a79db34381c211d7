// DeviceInput: the input devices of the whole run, on an object kept across scene changes. Every
// device ends in the same place: a Tap handed to its pad (UIDrumButton::Strike), stamped with the
// moment the device says it happened.
//   drum kits    MIDI note-ons through the note map, velocity floor and double-trigger guard
//   MIDI file    --input-midi FILE.mid, the same bytes as a kit would send, at their song position
//   gamepads     SDL controller buttons through the button map
//   keyboard     the pad keys of PadKeys, given the player's bindings in each level scene
// It also gives each stage, as it starts, the timing of the current audio output with the player's
// calibration (StageTiming), and reports every raw hit (a note, a button, a key) to the learn page
// before it plays.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "src/devices/device_settings.h"
#include "src/devices/gamepad_input.h"
#include "src/devices/midi_file_input.h"
#include "src/devices/midi_hit_reader.h"
#include "src/devices/kit_strike_player.h"
#include "src/devices/midi_kit_input.h"
#include "src/chart/stage_timing.h"
#include "src/core/tap.h"

namespace engine {
class Options;
class Scene;
}  // namespace engine

class DeviceInput : public engine::Component {
public:
    enum class Source { Midi, Gamepad, Key };
    static constexpr const char* OBJECT_NAME = "DeviceInput";

    // A raw hit before mapping: its source, its note, button or key number, and when it happened
    // on the audio clock (seconds, as AudioSettings::dspTime counts them).
    static inline engine::Event<Source, int, double> OnRawHit;

    DeviceSettings settings;
    MidiHitReader reader;
    std::unique_ptr<MidiFileInput> file;  // --input-midi
    // While set, raw hits go to OnRawHit only and play nothing (the learn page is listening).
    bool learning = false;

    static void DefineOptions(engine::Options& options);
    // Reads the stored devices and --input-midi, connects the drum kits and makes the object.
    // A file that cannot be played is an error line (and ends a headless run).
    static void Begin(const engine::Options& options);
    // The running instance, or null.
    static DeviceInput* Instance() { return current.Get(); }
    // Makes the object; `kits` false opens no live MIDI device (tests, headless runs).
    static DeviceInput* Create(bool kits);

    // The name the input offset of the current audio output is stored under.
    static std::string AudioOutputName();
    // Reads the mapping from `settings` into the reader and the pads' keys, and the offsets into
    // the timing of the stage under way.
    void Apply();
    // The timing a stage gets: the current audio output's latency and its calibrated offset.
    StageTiming Timing() const;
    // Hands a tap to its pad in the level on screen; false when no pad took it.
    static bool Strike(const Tap& tap);
    // Stores `settings` and applies them.
    void SaveSettings();

    // Plays the bytes of one MIDI message that happened at `moment` on the audio clock.
    void MidiMessage(std::span<const std::uint8_t> bytes, double moment, TapSource source);
    // A gamepad button went down.
    void GamepadButton(int button);
    // The audio clock's moment at which the player hears song position `heard` of the stage
    // under way (or the last one), calibration included; nothing without a chart player.
    static std::optional<double> MomentOfHeard(double heard);
    // The moment at which the audio output sounds song position `position`: the output's latency
    // alone, the moment a drummer playing with the speakers strikes; nothing without a chart player.
    static std::optional<double> MomentOfSounding(double position);

    const MidiKitInput& Kits() const { return kits; }
    const KitStrikePlayer& KitSounds() const { return kitSounds; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnSceneLoaded(engine::Scene& scene);
    void OnStageStart();
    void ApplyKeys();
    static void ObserveKey(const engine::InputEvent& event);
    // The audio clock now (real time when no audio runs).
    static double NowMoment();

    static inline engine::Ref<DeviceInput> current;
    // The chart clock of the last frame and whether it moved then: it moves only while a stage plays.
    static inline double lastClock = 0.0;
    static inline bool clockMoving = false;
    void ConfigureKitSounds();

    KitStrikePlayer kitSounds;  // before `kits`, whose threads call it until they are closed
    MidiKitInput kits;
    GamepadInput gamepads;
    bool useKits = false;
    engine::Subscription sceneLoaded;
    engine::Subscription stageStarts;
    std::vector<MidiKitInput::Message> received;
    std::vector<int> buttonsDown;
    bool wasPlaying = false;
};
