// DeviceInput: the input devices of the whole run, on an object kept across scene changes. Every
// device ends in the same place: a hit on a pad, played as a touch on it by PadFingers.
//   drum kits    MIDI note-ons through the note map, velocity floor and double-trigger guard
//   MIDI file    --input-midi FILE.mid, the same bytes as a kit would send, at their song position
//   gamepads     SDL controller buttons through the button map
//   keyboard     the pad keys of PadKeys, given the player's bindings in each level scene
// It also puts the calibrated input offset of the current audio output in force for the judging,
// and reports every raw hit (a note, a button, a key) to the learn page before it plays.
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
#include "src/devices/midi_kit_input.h"
#include "src/devices/pad_fingers.h"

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
    PadFingers fingers;
    std::unique_ptr<MidiFileInput> file;  // --input-midi
    // While set, raw hits go to OnRawHit only and play nothing (the learn page is listening).
    bool learning = false;

    static void DefineOptions(engine::Options& options);
    // Reads the stored devices and --input-midi, connects the drum kits and makes the object.
    // A file that cannot be played is an error line (and ends a headless run).
    static void Begin(const engine::Options& options);
    // The running instance, or null.
    static DeviceInput* Instance() { return current.Get(); }
    // Makes the object; `kits` false leaves the MIDI sequencer alone (tests).
    static DeviceInput* Create(bool kits);

    // The name the input offset of the current audio output is stored under.
    static std::string AudioOutputName();
    // Reads the mapping and offsets from `settings` into the reader, the pads' keys and the judging.
    void Apply();
    // Stores `settings` and applies them.
    void SaveSettings();

    // Plays the bytes of one MIDI message that happened at song position `seconds` (or now).
    // `waited` is how long the message has waited for this frame, for its moment on the audio clock.
    void MidiMessage(std::span<const std::uint8_t> bytes, std::optional<double> seconds, double waited = 0.0);
    // A gamepad button went down.
    void GamepadButton(int button);
    // The song position now, while a stage plays; nothing otherwise.
    static std::optional<double> SongPosition();

    const MidiKitInput& Kits() const { return kits; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(engine::Scene& scene);
    void ApplyKeys();
    static void ObserveKey(const engine::InputEvent& event);
    void PlayHit(const PadHit& hit);

    static inline engine::Ref<DeviceInput> current;
    // The chart clock of the last frame and whether it moved then: it moves only while a stage plays.
    static inline double lastClock = 0.0;
    static inline bool clockMoving = false;
    MidiKitInput kits;
    GamepadInput gamepads;
    bool useKits = false;
    engine::Subscription sceneLoaded;
    std::vector<MidiKitInput::Message> received;
    std::vector<int> buttonsDown;
    bool wasPlaying = false;
};
