// Settings: the player's preferences (vibration, three volumes, effects, menu music, the rate-us
// reminder, a headphones flag). Every value is kept as text in one array indexed by
// SettingsValuesNames and converted on read; every change is announced through static events
// (GameManager saves the record on OnSettingsChange). Stored under the key "Settings".
//
// Texts: bools are exactly "true" and "false"; numbers are written with up to 7 significant
// digits and a '.' decimal point, and read with '.' or ',' (a document written on a device whose
// language uses a decimal comma still reads).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "src/persistence/settings_values_names.h"

namespace engine {
class Component;
}

class Settings {
public:
    using SettingsChange = engine::Event<>;

    static constexpr const char* XML_NAME = "Settings";
    static constexpr const char* KEY = "Settings";
    static constexpr int settingsPositionsCount = 9;

    // One text per position; null until the first reset or load.
    std::optional<std::vector<std::string>> values;
    // Part of the stored document; nothing reads it.
    bool lowMemory = false;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        SettingsChange OnSettingsChange;
        SettingsChange OnToggleEffect;
        SettingsChange OnVibrationsChange;
        SettingsChange OnAudioVolumeChange;
        SettingsChange OnDrumsVolumeChange;
        SettingsChange OnEffectsVolumeChange;
        SettingsChange OnMenuMusicChange;
    };
    static inline SettingsChange& OnSettingsChange = engine::Context<State>().OnSettingsChange;
    static inline SettingsChange& OnToggleEffect = engine::Context<State>().OnToggleEffect;
    static inline SettingsChange& OnVibrationsChange = engine::Context<State>().OnVibrationsChange;
    static inline SettingsChange& OnAudioVolumeChange = engine::Context<State>().OnAudioVolumeChange;
    static inline SettingsChange& OnDrumsVolumeChange = engine::Context<State>().OnDrumsVolumeChange;
    static inline SettingsChange& OnEffectsVolumeChange = engine::Context<State>().OnEffectsVolumeChange;
    static inline SettingsChange& OnMenuMusicChange = engine::Context<State>().OnMenuMusicChange;

    // GameManager's record.
    static Settings* Instance();

    // The getters reset the record first when it holds fewer than nine positions.
    bool GetBoolValue(SettingsValuesNames name);    // exactly "true"
    float GetFloatValue(SettingsValuesNames name);  // unreadable text: reset everything, 0 once
    int GetIntValue(SettingsValuesNames name);      // unreadable text: reset everything, 0 once
    std::string GetStringValue(SettingsValuesNames name);

    // Each stores the text, raises OnSettingsChange, then the value's own event.
    void SetValue(SettingsValuesNames name, bool value);
    void SetValue(SettingsValuesNames name, float value);
    void SetValue(SettingsValuesNames name, double value) { SetValue(name, static_cast<float>(value)); }
    void SetValue(SettingsValuesNames name, int value);
    void SetValue(SettingsValuesNames name, const std::string& value);
    // Without this a string literal would pick the bool overload.
    void SetValue(SettingsValuesNames name, const char* value) { SetValue(name, std::string(value ? value : "")); }

    static std::string SettingsBool(bool value) { return value ? "true" : "false"; }
    // The float text as stored: general format, up to 7 significant digits.
    static std::string FloatText(float value);
    // Reads a stored number; false when the text is not one.
    static bool ParseFloat(const std::string& text, float& out);
    static bool ParseInt(const std::string& text, int& out);

    // Defaults, each set through SetValue so every event fires as for a player's change.
    void ResetSettings();

    // A settings toggle was clicked: stores its state under its value name. Any sender that is
    // not a settings toggle (a ToggledSetting) is ignored.
    void UIButtonSettingsTickHandler(engine::Component* sender);

    // The height and width of the visible world (main camera), for the level scenes' layout.
    static float OrthographicHeihgt();
    static float OrthographicWidth();

    bool operator==(const Settings& other) const { return values == other.values && lowMemory == other.lowMemory; }

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("values", self.values);
        v.Field("lowMemory", self.lowMemory);
    }

private:
    // Resets a record without its nine positions; false for a name outside them (logged).
    bool Prepare(SettingsValuesNames name, const char* operation);
    void Store(SettingsValuesNames name, std::string text);

    bool resetting = false;
};
