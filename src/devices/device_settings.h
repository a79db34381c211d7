// DeviceSettings: the player's input devices, stored apart from the game's own records under the
// preferences key "DeviceSettings" as a small XML document: the drum kit's note map, velocity floor
// and double-trigger guard, the pad keys, the gamepad buttons, the input offset of each audio
// output device and the visual offset. A fresh install (or a stored document that does not read)
// gives the defaults: the General MIDI map, the game's own keys, the default gamepad buttons and
// no offsets, with which the game plays exactly as without any device.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/chart/chart_limits.h"
#include "engine/input/input.h"
#include "src/devices/gm_drum_map.h"

class DeviceSettings {
public:
    static constexpr const char* KEY = "DeviceSettings";
    // Offsets beyond a second are no sound path's delay but a broken value.
    static constexpr double MAX_OFFSET_MS = 1000.0;
    // SDL game controller buttons (SDL_CONTROLLER_BUTTON_*): A kick, X snare drum, Y hi-hat,
    // B tom, right shoulder crash, left shoulder computer.
    static constexpr std::array<int, PAD_COUNT> DEFAULT_BUTTONS = {0, 2, 3, 1, 10, 9};

    GmDrumMap midiMap;
    int velocityFloor = 8;
    double guardMs = 30.0;
    std::array<engine::Key, PAD_COUNT> keys{};
    std::array<int, PAD_COUNT> buttons = DEFAULT_BUTTONS;
    std::map<std::string, double, std::less<>> offsetsMs;  // by audio output device
    double visualOffsetMs = 0.0;

    DeviceSettings();

    // The input offset of an output device in ms; 0 for one never calibrated.
    double OffsetMs(std::string_view device) const;
    void SetOffsetMs(std::string_view device, double ms);

    // The pad of a key or gamepad button, or -1.
    int PadOfKey(engine::Key key) const;
    int PadOfButton(int button) const;
    // Gives `pad` the key (or button); a pad that had it before loses it, so one key plays one pad.
    void BindKey(int pad, engine::Key key);
    void BindButton(int pad, int button);

    std::string ToXml() const;
    // Reads ToXml's form; nothing when the text is no such document. Unknown or bad fields keep
    // their defaults.
    static std::optional<DeviceSettings> FromXml(std::string_view xml);

    // The stored record, or the defaults (with a warning when something stored did not read).
    static DeviceSettings Load();
    void Save() const;

    static std::string_view KeyName(engine::Key key);
    static engine::Key KeyOfName(std::string_view name);
};
