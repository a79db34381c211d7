#include "src/persistence/settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/resources/preferences.h"
#include "src/core/application_state_view.h"
#include "src/persistence/toggled_setting.h"

namespace {

std::string Trimmed(const std::string& text) {
    const char* space = " \t\n\r";
    const size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// The reset asks the live manager only: a reset while the application state is being made must
// not make a second one.
bool LowMemoryDevice() {
    const ApplicationStateView* app = ApplicationStateView::LiveInstance();
    return app && app->LowMemory();
}

}  // namespace

Settings* Settings::Instance() {
    ApplicationStateView* app = ApplicationStateView::Instance();
    return app ? &app->SettingsRecord() : nullptr;
}

std::string Settings::FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    std::string result = text;
    // "1e-05" is written "1E-05" in the stored documents.
    if (const size_t e = result.find('e'); e != std::string::npos) result[e] = 'E';
    return result;
}

bool Settings::ParseFloat(const std::string& text, float& out) {
    std::string number = Trimmed(text);
    if (const size_t comma = number.find(','); comma != std::string::npos) {
        if (number.find('.') != std::string::npos || number.find(',', comma + 1) != std::string::npos) return false;
        number[comma] = '.';
    }
    std::string_view digits = number;
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Infinite and NaN volumes would reach the mixer; they count as unreadable.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

bool Settings::ParseInt(const std::string& text, int& out) {
    const std::string number = Trimmed(text);
    std::string_view digits = number;
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return false;
    out = value;
    return true;
}

bool Settings::Prepare(SettingsValuesNames name, const char* operation) {
    if (!values || static_cast<int>(values->size()) < settingsPositionsCount) ResetSettings();
    const int index = static_cast<int>(name);
    if (index >= 0 && index < settingsPositionsCount) return true;
    engine::Log::Error(engine::Log::Cat("Settings.", operation, ": no position ", index));
    return false;
}

bool Settings::GetBoolValue(SettingsValuesNames name) {
    if (!Prepare(name, "GetBoolValue")) return false;
    return (*values)[static_cast<size_t>(name)] == "true";
}

float Settings::GetFloatValue(SettingsValuesNames name) {
    if (!Prepare(name, "GetFloatValue")) return 0.0f;
    float value = 0.0f;
    if (ParseFloat((*values)[static_cast<size_t>(name)], value)) return value;
    if (resetting) return 0.0f;  // a handler of the reset reading a position not yet set
    engine::Log::Warning(
        engine::Log::Cat("Settings: '", (*values)[static_cast<size_t>(name)], "' is not a number; settings reset"));
    ResetSettings();
    return 0.0f;
}

int Settings::GetIntValue(SettingsValuesNames name) {
    if (!Prepare(name, "GetIntValue")) return 0;
    int value = 0;
    if (ParseInt((*values)[static_cast<size_t>(name)], value)) return value;
    if (resetting) return 0;
    engine::Log::Warning(engine::Log::Cat("Settings: '", (*values)[static_cast<size_t>(name)],
                                          "' is not a whole number; settings reset"));
    ResetSettings();
    return 0;
}

std::string Settings::GetStringValue(SettingsValuesNames name) {
    if (!Prepare(name, "GetStringValue")) return {};
    return (*values)[static_cast<size_t>(name)];
}

void Settings::Store(SettingsValuesNames name, std::string text) {
    (*values)[static_cast<size_t>(name)] = std::move(text);
    OnSettingsChange.Invoke();
}

void Settings::SetValue(SettingsValuesNames name, bool value) {
    if (!Prepare(name, "SetValue")) return;
    Store(name, SettingsBool(value));
    switch (name) {
        case SettingsValuesNames::Vibrations: OnVibrationsChange.Invoke(); break;
        case SettingsValuesNames::Effects: OnToggleEffect.Invoke(); break;
        case SettingsValuesNames::MenuMusic: OnMenuMusicChange.Invoke(); break;
        default: break;
    }
}

void Settings::SetValue(SettingsValuesNames name, float value) {
    if (!Prepare(name, "SetValue")) return;
    if (!std::isfinite(value)) {
        engine::Log::Warning(
            engine::Log::Cat("Settings: refused a value that is not a number for position ", static_cast<int>(name)));
        return;
    }
    Store(name, FloatText(value));
    switch (name) {
        case SettingsValuesNames::DrumsVolume: OnDrumsVolumeChange.Invoke(); break;
        case SettingsValuesNames::AudioVolume: OnAudioVolumeChange.Invoke(); break;
        case SettingsValuesNames::EffectsVolume: OnEffectsVolumeChange.Invoke(); break;
        default: break;
    }
}

void Settings::SetValue(SettingsValuesNames name, int value) {
    if (!Prepare(name, "SetValue")) return;
    Store(name, std::to_string(value));
}

void Settings::SetValue(SettingsValuesNames name, const std::string& value) {
    if (!Prepare(name, "SetValue")) return;
    Store(name, value);
}

// The nine steps raise their events one by one, so a handler may read a position the reset has not
// reached yet; that read gives 0 instead of starting the reset over again (which never ends).
void Settings::ResetSettings() {
    // Every step saves; the batch makes that one write of the whole record once the last step is set.
    engine::Preferences::SaveBatch batch;
    const bool outer = !resetting;
    resetting = true;
    values = std::vector<std::string>(settingsPositionsCount);
    SetValue(SettingsValuesNames::Vibrations, false);
    SetValue(SettingsValuesNames::DrumsVolume, 1.0f);
    SetValue(SettingsValuesNames::AudioVolume, 1.0f);
    SetValue(static_cast<SettingsValuesNames>(3), false);
    SetValue(SettingsValuesNames::Effects, !LowMemoryDevice());
    SetValue(SettingsValuesNames::EffectsVolume, 1.0f);
    SetValue(SettingsValuesNames::RateUs, true);
    SetValue(SettingsValuesNames::Headphones, true);
    SetValue(SettingsValuesNames::MenuMusic, true);
    if (outer) resetting = false;
}

void Settings::UIButtonSettingsTickHandler(engine::Component* sender) {
    const auto* toggle = dynamic_cast<const ToggledSetting*>(sender);
    if (!toggle) return;
    SetValue(toggle->ToggledName(), toggle->ToggledOn());
}

float Settings::OrthographicHeihgt() { return 2.0f * engine::Camera::MainView().orthographicSize; }

float Settings::OrthographicWidth() { return OrthographicHeihgt() * engine::Camera::MainView().aspect(); }
