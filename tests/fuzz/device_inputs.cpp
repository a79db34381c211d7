// Feeds arbitrary bytes to what the input devices read from outside: the stored device settings
// and raw MIDI messages from a kit. Both must refuse or ignore what they cannot use, never crash,
// and never map a hit outside the six pads.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "src/devices/device_settings.h"
#include "src/devices/midi_hit_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto settings = DeviceSettings::FromXml(text)) {
        for (int note = 0; note < GmDrumMap::NOTE_COUNT; ++note) {
            const int pad = settings->midiMap.PadOf(note);
            if (pad < 0 || pad >= PAD_COUNT) __builtin_trap();
        }
        const auto again = DeviceSettings::FromXml(settings->ToXml());
        if (!again || again->ToXml() != settings->ToXml()) __builtin_trap();
    }
    MidiHitReader reader;
    double seconds = 0.0;
    for (std::size_t at = 0; at < size; at += 3) {
        const auto message = std::span<const std::uint8_t>(data + at, std::min<std::size_t>(3, size - at));
        if (const auto hit = reader.Read(message, seconds += 0.01, TapSource::Kit)) {
            if (hit->pad < 0 || hit->pad >= PAD_COUNT) __builtin_trap();
            if (hit->velocity < 1 || hit->velocity > Tap::FULL_VELOCITY || hit->Level() > 1.0f) __builtin_trap();
        }
    }
    return 0;
}
