/*
 * Writes the header chunk and then one chunk per track, appending to a single byte vector. A
 * track's body is built in a buffer of its own, because its length has to be written ahead of it.
 * Channel events carry their status byte every time, so running status is not used.
 */
#include "engine/midi/midi_file_writer.h"

#include <algorithm>
#include <cassert>

namespace engine::midi {

namespace {

// Returns 0 for Meta and SysEx, whose status bytes WriteEvent puts out itself.
std::uint8_t StatusOf(MidiEventKind kind) {
    switch (kind) {
        case MidiEventKind::NoteOff: return 0x80;
        case MidiEventKind::NoteOn: return 0x90;
        case MidiEventKind::PolyPressure: return 0xA0;
        case MidiEventKind::ControlChange: return 0xB0;
        case MidiEventKind::ProgramChange: return 0xC0;
        case MidiEventKind::ChannelPressure: return 0xD0;
        case MidiEventKind::PitchBend: return 0xE0;
        default: return 0;
    }
}

}  // namespace

std::vector<std::uint8_t> MidiFileWriter::Write(const MidiFile& file) {
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd'};
    // 6 is the size of the three two-byte fields that follow.
    WriteBigEndian(6, 4, out);
    WriteBigEndian(file.format, 2, out);
    WriteBigEndian(static_cast<std::uint32_t>(file.tracks.size()), 2, out);
    WriteBigEndian(file.division, 2, out);
    for (const MidiTrack& track : file.tracks) WriteTrack(track, out);
    return out;
}

void MidiFileWriter::WriteTrack(const MidiTrack& track, std::vector<std::uint8_t>& out) {
    // Sorting pointers leaves the caller's track unchanged and copies no payloads.
    std::vector<const MidiEvent*> ordered;
    ordered.reserve(track.size());
    for (const MidiEvent& event : track) ordered.push_back(&event);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const MidiEvent* a, const MidiEvent* b) { return a->tick < b->tick; });

    std::vector<std::uint8_t> body;
    std::uint64_t tick = 0;
    bool ended = false;
    for (const MidiEvent* event : ordered) {
        if (ended) break;  // nothing may follow the end of a track
        // Ticks are sorted, so the difference is never negative. The limit is 28 bits, four groups
        // of seven.
        assert(event->tick - tick <= 0x0FFFFFFF && "A delta time must fit four variable-length bytes.");
        WriteVariableLength(static_cast<std::uint32_t>(event->tick - tick), body);
        WriteEvent(*event, body);
        tick = event->tick;
        ended = event->IsMeta(META_END_OF_TRACK);
    }
    // An empty track becomes the four bytes 00 FF 2F 00: a delta of 0, then the end-of-track event
    // with no payload.
    if (!ended) {
        WriteVariableLength(0, body);
        WriteEvent(MidiEvent::EndOfTrack(tick), body);
    }

    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The length counts the body only, without the eight bytes of chunk name and length.
    WriteBigEndian(static_cast<std::uint32_t>(body.size()), 4, out);
    out.insert(out.end(), body.begin(), body.end());
}

void MidiFileWriter::WriteEvent(const MidiEvent& event, std::vector<std::uint8_t>& out) {
    switch (event.kind) {
        case MidiEventKind::Meta:
            out.push_back(0xFF);
            out.push_back(event.data1 & 0x7F);
            WriteVariableLength(static_cast<std::uint32_t>(event.payload.size()), out);
            out.insert(out.end(), event.payload.begin(), event.payload.end());
            return;
        case MidiEventKind::SysEx:
            out.push_back(event.sysExStatus == 0xF7 ? 0xF7 : 0xF0);
            WriteVariableLength(static_cast<std::uint32_t>(event.payload.size()), out);
            out.insert(out.end(), event.payload.begin(), event.payload.end());
            return;
        default:
            out.push_back(static_cast<std::uint8_t>(StatusOf(event.kind) | (event.channel & 0x0F)));
            out.push_back(event.data1 & 0x7F);
            // These two kinds have one data byte; this has to agree with DataBytesOf in the
            // parser, or written files would not read back.
            if (event.kind != MidiEventKind::ProgramChange && event.kind != MidiEventKind::ChannelPressure) {
                out.push_back(event.data2 & 0x7F);
            }
            return;
    }
}

void MidiFileWriter::WriteVariableLength(std::uint32_t value, std::vector<std::uint8_t>& out) {
    std::uint8_t groups[4];
    int count = 0;
    // The body runs at least once, so 0 still gives one byte. Groups come out lowest first and are
    // written in reverse: 200 gives 48 and 01, written as 81 48.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(groups[i] | (i > 0 ? 0x80 : 0)));
}

void MidiFileWriter::WriteBigEndian(std::uint32_t value, int count, std::vector<std::uint8_t>& out) {
    // Puts out the low `count` bytes, highest first: 480 in two bytes is 01 E0.
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace engine::midi
