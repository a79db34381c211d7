#include "src/devices/midi_file_input.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/midi/midi_sequence.h"

namespace {

// The status byte of a channel message, or 0 for meta and system-exclusive events.
std::uint8_t StatusOf(const engine::midi::MidiEvent& event) {
    using Kind = engine::midi::MidiEventKind;
    std::uint8_t high = 0;
    switch (event.kind) {
        case Kind::NoteOff: high = 0x80; break;
        case Kind::NoteOn: high = 0x90; break;
        case Kind::PolyPressure: high = 0xA0; break;
        case Kind::ControlChange: high = 0xB0; break;
        case Kind::ProgramChange: high = 0xC0; break;
        case Kind::ChannelPressure: high = 0xD0; break;
        case Kind::PitchBend: high = 0xE0; break;
        default: return 0;
    }
    return static_cast<std::uint8_t>(high | (event.channel & 0x0F));
}

}  // namespace

bool MidiFileInput::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code) {
        error = "cannot read " + file.string() + ": " + code.message();
        return false;
    }
    if (size > MAX_FILE_BYTES) {
        error = file.string() + " is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + file.string();
        return false;
    }
    if (!LoadBytes(bytes, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool MidiFileInput::LoadBytes(const std::vector<std::uint8_t>& bytes, std::string& error) {
    // Microsecond steps: far finer than any frame, and exact for the times a test writes.
    constexpr int RATE = 1000000;
    engine::midi::MidiError midiError;
    const auto sequence = engine::midi::MidiSequence::Read(bytes, RATE, midiError);
    if (!sequence) {
        error = "not a MIDI file (" + midiError.ToString() + ")";
        return false;
    }
    messages.clear();
    for (const auto& timed : sequence->Events()) {
        const std::uint8_t status = StatusOf(timed.event);
        if (status == 0) continue;
        messages.push_back({sequence->Seconds(timed.sampleTime), {status, timed.event.data1, timed.event.data2}});
    }
    Rewind();
    return true;
}

void MidiFileInput::Seek(double seconds) {
    const auto first = std::upper_bound(messages.begin(), messages.end(), seconds,
                                        [](double s, const Message& m) { return s < m.seconds; });
    next = static_cast<size_t>(first - messages.begin());
}

void MidiFileInput::Play(double seconds, const Sink& sink) {
    if (!started || seconds < lastPosition) Seek(seconds);
    started = true;
    lastPosition = seconds;
    while (next < messages.size() && messages[next].seconds <= seconds) sink(messages[next++]);
}
