#include "src/devices/device_settings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/resources/preferences.h"
#include "src/input/pad_keys.h"

using engine::Key;

namespace {

// Names of the keys in the order of engine::Key.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> KEY_NAMES = {
    "Unknown", "Escape", "Space", "Return", "Backspace", "Tab", "F11", "Left", "Right", "Up", "Down", "A",
    "B",       "C",      "D",     "E",      "F",         "G",   "H",   "I",    "J",     "K",  "L",    "M",
    "N",       "O",      "P",     "Q",      "R",         "S",   "T",   "U",    "V",     "W",  "X",    "Y",
    "Z",       "0",      "1",     "2",      "3",         "4",   "5",   "6",    "7",     "8",  "9",    "Delete", "Home", "End", "F2"};

// SDL_CONTROLLER_BUTTON_MAX: buttons are numbered below it.
constexpr int BUTTON_LIMIT = 21;

std::optional<double> Number(const char* text) {
    const std::string_view view(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

DeviceSettings::DeviceSettings() {
    for (int pad = 0; pad < PAD_COUNT; ++pad)
        keys[static_cast<size_t>(pad)] = PadKeys::DEFAULT_KEYS[static_cast<size_t>(pad)];
}

std::string_view DeviceSettings::KeyName(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < KEY_NAMES.size() ? KEY_NAMES[index] : KEY_NAMES[0];
}

Key DeviceSettings::KeyOfName(std::string_view name) {
    for (size_t k = 1; k < KEY_NAMES.size(); ++k) {
        if (KEY_NAMES[k] == name) return static_cast<Key>(k);
    }
    return Key::Unknown;
}

double DeviceSettings::OffsetMs(std::string_view device) const {
    const auto found = offsetsMs.find(device);
    return found == offsetsMs.end() ? 0.0 : found->second;
}

void DeviceSettings::SetOffsetMs(std::string_view device, double ms) {
    offsetsMs[std::string(device)] = std::clamp(ms, -MAX_OFFSET_MS, MAX_OFFSET_MS);
}

int DeviceSettings::PadOfKey(Key key) const {
    if (key == Key::Unknown) return -1;
    const auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

int DeviceSettings::PadOfButton(int button) const {
    if (button < 0) return -1;
    const auto found = std::find(buttons.begin(), buttons.end(), button);
    return found == buttons.end() ? -1 : static_cast<int>(found - buttons.begin());
}

void DeviceSettings::BindKey(int pad, Key key) {
    if (pad < 0 || pad >= PAD_COUNT || key == Key::Unknown || key == Key::Escape) return;
    for (Key& bound : keys) {
        if (bound == key) bound = Key::Unknown;
    }
    keys[static_cast<size_t>(pad)] = key;
}

void DeviceSettings::BindButton(int pad, int button) {
    if (pad < 0 || pad >= PAD_COUNT || button < 0 || button >= BUTTON_LIMIT) return;
    for (int& bound : buttons) {
        if (bound == button) bound = -1;
    }
    buttons[static_cast<size_t>(pad)] = button;
}

std::string DeviceSettings::ToXml() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(KEY);
    root.append_child("midiMap").text().set(midiMap.ToText().c_str());
    root.append_child("velocityFloor").text().set(velocityFloor);
    root.append_child("guardMs").text().set(guardMs);
    pugi::xml_node keyList = root.append_child("keys");
    for (Key key : keys) keyList.append_child("key").text().set(std::string(KeyName(key)).c_str());
    pugi::xml_node buttonList = root.append_child("buttons");
    for (int button : buttons) buttonList.append_child("button").text().set(button);
    pugi::xml_node offsets = root.append_child("offsets");
    for (const auto& [device, ms] : offsetsMs) {
        pugi::xml_node offset = offsets.append_child("offset");
        offset.append_attribute("device").set_value(device.c_str());
        offset.append_attribute("ms").set_value(ms);
    }
    root.append_child("visualOffsetMs").text().set(visualOffsetMs);
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

std::optional<DeviceSettings> DeviceSettings::FromXml(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    pugi::xml_node root = doc.child(KEY);
    if (!root) return std::nullopt;
    DeviceSettings settings;
    settings.midiMap.FromText(root.child_value("midiMap"));
    if (auto floor = Number(root.child_value("velocityFloor")); floor && *floor >= 1 && *floor <= 127)
        settings.velocityFloor = static_cast<int>(*floor);
    if (auto guard = Number(root.child_value("guardMs")); guard && *guard >= 0 && *guard <= 500)
        settings.guardMs = *guard;
    int pad = 0;
    for (pugi::xml_node key : root.child("keys").children("key")) {
        if (pad >= PAD_COUNT) break;
        settings.keys[static_cast<size_t>(pad++)] = KeyOfName(key.text().get());
    }
    pad = 0;
    for (pugi::xml_node button : root.child("buttons").children("button")) {
        if (pad >= PAD_COUNT) break;
        const auto value = Number(button.text().get());
        settings.buttons[static_cast<size_t>(pad++)] =
            value && *value >= -1 && *value < BUTTON_LIMIT ? static_cast<int>(*value) : -1;
    }
    for (pugi::xml_node offset : root.child("offsets").children("offset")) {
        const std::string device = offset.attribute("device").value();
        const auto ms = Number(offset.attribute("ms").value());
        if (!device.empty() && device.size() <= 200 && ms) settings.SetOffsetMs(device, *ms);
    }
    if (auto visual = Number(root.child_value("visualOffsetMs")))
        settings.visualOffsetMs = std::clamp(*visual, -MAX_OFFSET_MS, MAX_OFFSET_MS);
    return settings;
}

DeviceSettings DeviceSettings::Load() {
    if (!engine::Preferences::HasKey(KEY)) return DeviceSettings();
    if (auto stored = FromXml(engine::Preferences::GetString(KEY))) return *stored;
    engine::Log::Warning("the stored input devices could not be read; the defaults are used");
    return DeviceSettings();
}

void DeviceSettings::Save() const {
    engine::Preferences::SetString(KEY, ToXml());
    engine::Preferences::Save();
}
